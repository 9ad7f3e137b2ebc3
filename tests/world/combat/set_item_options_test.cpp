// The set option effects and the application of the set sums.
#include "combat_fixture.h"
#include "world/frame/frame_log_capture.h"
#include "world/combat/set_item_options.h"
#include "world/items/set_item.h"

#include <gtest/gtest.h>

namespace
{
using namespace combattest;
using SetOptions = CombatFixture;

TEST_F(SetOptions, OptionEffects)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    OBJECT_DATA& u = User();
    CharacterFigures fig;
    fig.AddDexterity = 50;
    fig.AddStrength = 20;
    gObjAddSetOption(&u, fig, 245, 10);
    EXPECT_EQ(105, fig.SetDefense); // the base dexterity whole, only the added part divided
    gObjAddSetOption(&u, fig, 243, 4);
    EXPECT_EQ(30, fig.SetDamage); // (100 + 20) / 4
    gObjAddSetOption(&u, fig, 171, 40);
    EXPECT_EQ(40, u.AddLife);
    gObjAddSetOption(&u, fig, 184, 5);
    EXPECT_EQ(25, fig.AddStrength);
    EXPECT_EQ(55, fig.AddDexterity);
    EXPECT_EQ(5, fig.AddLeadership);
    gObjAddSetOption(&u, fig, 248, 3);
    gObjAddSetOption(&u, fig, 254, 2);
    EXPECT_EQ(5, fig.AddResistance[2]);
    gObjAddSetOption(&u, fig, 180, 200);
    gObjAddSetOption(&u, fig, 180, 200);
    EXPECT_EQ(144, fig.SocketSetSum44); // 8-bit sums wrap
    gObjAddSetOption(&u, fig, 182, 100);
    EXPECT_FLOAT_EQ(100.0f, fig.SetShieldDefense);
    gObjAddSetOption(&u, fig, 160, 9); // stat options act only in the stat pass
    EXPECT_EQ(25, fig.AddStrength);
}

TEST_F(SetOptions, StatPassTakesOnlyTheStatOptions)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    CharacterFigures fig;
    gObjAddSetStatOption(&User(), fig, 160, 3);
    gObjAddSetStatOption(&User(), fig, 161, 4);
    gObjAddSetStatOption(&User(), fig, 164, 5);
    gObjAddSetStatOption(&User(), fig, 171, 50);
    EXPECT_EQ(3, fig.AddStrength);
    EXPECT_EQ(4, fig.AddDexterity);
    EXPECT_EQ(5, fig.AddLeadership);
    EXPECT_EQ(0, User().AddLife);
}

TEST_F(SetOptions, ValuesOfZeroOrLessAreRefusedWithALogLine)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    CharacterFigures fig;
    LogCapture log;
    gObjAddSetOption(&User(), fig, 243, 0); // would divide by 0
    gObjAddSetOption(&User(), fig, 171, -5);
    gObjAddSetOption(&User(), fig, -1, 0); // no option: not even logged
    EXPECT_EQ(0, fig.SetDamage);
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
    CharacterFigures fig;
    fig.DamageRightMin = fig.DamageLeftMin = 10;
    fig.DamageRightMax = fig.DamageLeftMax = 20;
    fig.MagicDamageMin = 40;
    fig.MagicDamageMax = 60;
    fig.SetDamage = 5;
    fig.SetDamageMin = 3;
    fig.SetDamageMax = 4;
    fig.SetMagicPercent = 50;
    fig.SetMagic = 2;
    fig.AddVitality = 10;
    fig.AddEnergy = 10;
    fig.SetOption175 = 7;
    fig.SetDefense = 20;
    fig.DefensePercent = 10;
    fig.SetShieldDefense = 100.0f;
    fig.SetOption183 = 9;
    gObjApplySetOptionSums(&u, fig);
    EXPECT_EQ(18, fig.DamageRightMin);
    EXPECT_EQ(29, fig.DamageLeftMax);
    EXPECT_EQ(62, fig.MagicDamageMin); // 40 + 20, + 2
    EXPECT_EQ(92, fig.MagicDamageMax);
    EXPECT_EQ(30, u.AddLife); // 10 x the knight's 3.0 life per vitality
    EXPECT_EQ(10, u.AddMana); // 10 x 1.0
    EXPECT_EQ(7, fig.CriticalDamageRate);
    EXPECT_EQ(530, u.Life);    // trimmed to the new maximum
    EXPECT_EQ(0, fig.SetOption183); // a one-handed shield in use
    // (100 + 20 x 10 / 20) = 110, + 10 % = 121, shield: + 121 x 100 / 1000 = 133
    EXPECT_EQ(133, u.Defense);
    EXPECT_EQ(u.MaxBP, 20 + 15 + 33 + 110); // refreshed with the added stats: dex, str, vit, energy
}

TEST_F(SetOptions, TwoHandedPercentHoldsWithTwoHandedWeaponsOnly)
{
    SetCharacter(0, 100, 100, 100, 100, 100);
    Equip(0, Make(kStaff));
    CharacterFigures fig;
    fig.SetOption183 = 9;
    gObjApplySetOptionSums(&User(), fig);
    EXPECT_EQ(9, fig.SetOption183);
    inventory_[0].Clear();
    gObjApplySetOptionSums(&User(), fig);
    EXPECT_EQ(0, fig.SetOption183); // no hand in use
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
        int SetDefense, AddLife, FullSet, DamageMax, Option188;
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
        const CharacterFigures fig = Run();
        EXPECT_EQ(c.AddLife, User().AddLife);
        EXPECT_EQ(c.FullSet, fig.FullSetActive);
        EXPECT_EQ(c.Option188, fig.SetOption188);
        if (c.Class == 1)
        {
            EXPECT_EQ(c.DamageMax, fig.DamageRightMax);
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

TEST_F(SetItems, LostPieceEndsTheFullSetInTheSameRun)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    for (int i = 0; i < 3; ++i)
        Equip(2 + i, SetPiece(std::array{kHelm, kArmour, kPants}[i]));
    inventory_[4].m_Durability = 0.0f;
    const CharacterFigures fig = Run();
    EXPECT_EQ(0, fig.FullSetActive);
    EXPECT_EQ(0, User().AddLife);
}
}
