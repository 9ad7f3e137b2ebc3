// The set option effects and the application of the set sums.
#include "combat_fixture.h"
#include "tests/world/log_capture.h"
#include "world/combat/set_item_options.h"
#include "world/data/items/set_item.h"

#include <gtest/gtest.h>

namespace
{
using namespace combattest;
using SetOptions = CombatFixture;

TEST_F(SetOptions, OptionEffects)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    OBJECT_DATA& u = User();
    User().AddDexterity = 50;
    User().AddStrength = 20;
    gObjAddSetOption(&u, 245, 10);
    EXPECT_EQ(105, Data().SetDefense); // the base dexterity whole, only the added part divided
    gObjAddSetOption(&u, 243, 4);
    EXPECT_EQ(30, Data().SetDamage); // (100 + 20) / 4
    gObjAddSetOption(&u, 171, 40);
    EXPECT_EQ(40, u.AddLife);
    gObjAddSetOption(&u, 184, 5);
    EXPECT_EQ(25, User().AddStrength);
    EXPECT_EQ(55, User().AddDexterity);
    EXPECT_EQ(5, User().AddLeadership);
    gObjAddSetOption(&u, 248, 3);
    gObjAddSetOption(&u, 254, 2);
    EXPECT_EQ(5, User().AddResistance[2]);
    gObjAddSetOption(&u, 180, 200);
    gObjAddSetOption(&u, 180, 200);
    EXPECT_EQ(144, User().SocketSetSum44); // 8-bit sums wrap
    gObjAddSetOption(&u, 182, 100);
    EXPECT_FLOAT_EQ(100.0f, Data().SetShieldDefense);
    gObjAddSetOption(&u, 160, 9); // stat options act only in the stat pass
    EXPECT_EQ(25, User().AddStrength);
}

TEST_F(SetOptions, StatPassTakesOnlyTheStatOptions)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    gObjAddSetStatOption(&User(), 160, 3);
    gObjAddSetStatOption(&User(), 161, 4);
    gObjAddSetStatOption(&User(), 164, 5);
    gObjAddSetStatOption(&User(), 171, 50);
    EXPECT_EQ(3, User().AddStrength);
    EXPECT_EQ(4, User().AddDexterity);
    EXPECT_EQ(5, User().AddLeadership);
    EXPECT_EQ(0, User().AddLife);
}

TEST_F(SetOptions, ValuesOfZeroOrLessAreRefusedWithALogLine)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    LogCapture log;
    gObjAddSetOption(&User(), 243, 0); // would divide by 0
    gObjAddSetOption(&User(), 171, -5);
    gObjAddSetOption(&User(), -1, 0); // no option: not even logged
    EXPECT_EQ(0, Data().SetDamage);
    EXPECT_EQ(0, User().AddLife);
    EXPECT_EQ(2u, log.Count("[InVaildSetOption] [account][hero] option:"));
}

TEST_F(SetOptions, SumsBecomeFigures)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    OBJECT_DATA& u = User();
    u.MaxLife = 500;
    u.Life = 900;
    u.MaxMana = 100;
    u.Mana = 50;
    u.Defense = 100;
    Equip(1, Make(kShield));
    User().DamageRightMin = User().DamageLeftMin = 10;
    User().DamageRightMax = User().DamageLeftMax = 20;
    User().MagicDamageMin = 40;
    User().MagicDamageMax = 60;
    Data().SetDamage = 5;
    Data().SetDamageMin = 3;
    Data().SetDamageMax = 4;
    Data().SetMagicPercent = 50;
    Data().SetMagic = 2;
    User().AddVitality = 10;
    User().AddEnergy = 10;
    User().SetOption175 = 7;
    Data().SetDefense = 20;
    Data().DefensePercent = 10;
    Data().SetShieldDefense = 100.0f;
    User().SetOption183 = 9;
    gObjApplySetOptionSums(&u);
    EXPECT_EQ(18, User().DamageRightMin);
    EXPECT_EQ(29, User().DamageLeftMax);
    EXPECT_EQ(62, User().MagicDamageMin); // 40 + 20, + 2
    EXPECT_EQ(92, User().MagicDamageMax);
    EXPECT_EQ(30, u.AddLife); // 10 x the knight's 3.0 life per vitality
    EXPECT_EQ(10, u.AddMana); // 10 x 1.0
    EXPECT_EQ(7, User().CriticalDamageRate);
    EXPECT_EQ(530, u.Life);    // trimmed to the new maximum
    EXPECT_EQ(0, User().SetOption183); // a one-handed shield in use
    // (100 + 20 x 10 / 20) = 110, + 10 % = 121, shield: + 121 x 100 / 1000 = 133
    EXPECT_EQ(133, u.Defense);
    EXPECT_EQ(u.MaxBP, 20 + 15 + 33 + 110); // refreshed with the added stats: dex, str, vit, energy
}

TEST_F(SetOptions, TwoHandedPercentHoldsWithTwoHandedWeaponsOnly)
{
    SetCharacter(0, 100, 100, 100, 100, 100);
    Equip(0, Make(kStaff));
    User().SetOption183 = 9;
    gObjApplySetOptionSums(&User());
    EXPECT_EQ(9, User().SetOption183);
    inventory_[0].Clear();
    gObjApplySetOptionSums(&User());
    EXPECT_EQ(0, User().SetOption183); // no hand in use
}
}

namespace
{
using namespace combattest;

const char* kSetTypes = R"(<SetItemType>
  <Section Index="7"><Item Index="1" TierI="1" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
  <Section Index="8"><Item Index="1" TierI="1" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
  <Section Index="9"><Item Index="1" TierI="1" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
  <Section Index="13"><Item Index="20" TierI="1" TierII="-1" TierIII="-1" TierIV="-1"/></Section>
</SetItemType>)";

// Set 1: two tiers (option 170 with 2 pieces; 171 and stat option 163 with 3), full options 166, 184 and
// the class-bound 188 (knights only).
const char* kSetOptions = R"(<SetItemOption>
  <SetItem Index="1" Name="Test Guard" OptIdx1_1="10" OptVal1_1="20" OptIdx2_1="-1" OptVal2_1="0"
    OptIdx1_2="11" OptVal1_2="40" OptIdx2_2="3" OptVal2_2="5" OptIdx1_3="-1" OptIdx2_3="-1"
    OptIdx1_4="-1" OptIdx2_4="-1" OptIdx1_5="-1" OptIdx2_5="-1" OptIdx1_6="-1" OptIdx2_6="-1"
    SpecialOptIdx1="-1" SpecialOptIdx2="-1" FullOptIdx1="6" FullOptVal1="7" FullOptIdx2="24" FullOptVal2="2"
    FullOptIdx3="28" FullOptVal3="3" FullOptIdx4="-1" FullOptIdx5="-1" DarkKnight="1"/>
</SetItemOption>)";

class SetItems : public CombatFixture
{
protected:
    static void SetUpTestSuite()
    {
        CombatFixture::SetUpTestSuite();
        ASSERT_TRUE(gSetItemOption.LoadSetItemType(dir_->Write("ItemSetType.xml", kSetTypes)));
        gSetItemOption.LoadSetItemOption(dir_->Write("ItemSetOption.xml", kSetOptions));
    }
    static void TearDownTestSuite()
    {
        gSetItemOption.LoadSetItemType(SampleData("Items/ItemSetType.xml"));
        gSetItemOption.LoadSetItemOption(SampleData("Items/ItemSetOption.xml"));
        CombatFixture::TearDownTestSuite();
    }

    static CItem SetPiece(int code)
    {
        CItem item;
        item.m_Durability = static_cast<float>(CalcItemDurability(code, 0, 0, 5, nullptr));
        item.Build(code, 0, 0, 0, 0, 5, 0, nullptr, 255, 0); // tier I, stat bonus level 1
        item.m_Durability = item.m_MaxDurability;
        return item;
    }
};

TEST_F(SetItems, PiecesGrantTiersAndTheFullSet)
{
    struct Case
    {
        const char* Name;
        int Class;
        int Pieces;
        int SetDefense, AddLife, FullSet, DamageMax, ElfAttackBonus; // option 188
    };
    const Case cases[] = {
        {"one piece: nothing", 1, 1, 0, 0, 0, 25, 0},
        {"two pieces: the first tier", 1, 2, 20, 0, 0, 25, 0},
        // Both tiers (OptionCount 2 < 3 pieces), so the full set too: vitality 5 + 2 gives 7 x 3 life.
        {"three pieces: every option", 1, 3, 20, 40 + 7 * 3, 1, 102 / 4 + 7, 3},
        {"class-bound option of another class", 0, 3, 20, 40 + 7 * 2, 1, 102 / 4 + 7, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetUp();
        SetCharacter(c.Class, 50, 100, 40, 60, 20);
        const int codes[3] = {kHelm, kArmour, kPants};
        for (int i = 0; i < c.Pieces; ++i)
            Equip(2 + i, SetPiece(codes[i]));
        Run();
        EXPECT_EQ(c.AddLife, User().AddLife);
        EXPECT_EQ(c.FullSet, User().FullSetActive);
        EXPECT_EQ(c.ElfAttackBonus, Data().ElfAttackBuffBonus);
        if (c.Class == 1)
        {
            EXPECT_EQ(c.DamageMax, User().DamageRightMax);
        }
    }
}

TEST_F(SetItems, TwoEqualRingsOfASetCountOnce)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(10, SetPiece(kWizardRing));
    Equip(11, SetPiece(kWizardRing));
    int sets[MAX_EQUIPPED_SETS];
    int counts[MAX_EQUIPPED_SETS];
    int n = 0;
    Run();
    gObjGetEquippedSetCounts(&User(), sets, counts, &n);
    ASSERT_EQ(1, n);
    EXPECT_EQ(1, sets[0]);
    EXPECT_EQ(1, counts[0]);
    Equip(2, SetPiece(kHelm));
    Run();
    gObjGetEquippedSetCounts(&User(), sets, counts, &n);
    EXPECT_EQ(2, counts[0]);
}

TEST_F(SetItems, SetLogsItsNameOncePerRun)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(2, SetPiece(kHelm));
    Equip(3, SetPiece(kArmour));
    LogCapture log;
    Run();
    EXPECT_EQ(1u, log.Count("[account][hero] SetOptionName: Test Guard"));
}

// A weapon lost to missing strength repeats the pass; the set's life must not be counted twice.
TEST_F(SetItems, RepeatedPassCountsTheSetOnce)
{
    SetCharacter(1, 50, 60, 40, 60, 20);
    for (int i = 0; i < 3; ++i)
        Equip(2 + i, SetPiece(std::array{kHelm, kArmour, kPants}[i]));
    Equip(0, Make(kSword)); // needs 80 strength
    Run();
    EXPECT_EQ(0, inventory_[0].m_Valid);
    EXPECT_EQ(40 + 7 * 3, User().AddLife);
    EXPECT_EQ(2, User().AddStrength);
}

TEST_F(SetItems, LostPieceEndsTheFullSetInTheSameRun)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    for (int i = 0; i < 3; ++i)
        Equip(2 + i, SetPiece(std::array{kHelm, kArmour, kPants}[i]));
    inventory_[4].m_Durability = 0.0f;
    Run();
    EXPECT_EQ(0, User().FullSetActive);
    EXPECT_EQ(0, User().AddLife);
}
}
