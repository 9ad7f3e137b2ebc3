#include "inventory_fixture.h"
#include "option_test_data.h"
#include "world/base/config_ardo.h"
#include "world/items/inventory.h"
#include "world/data/items/item_class.h"

#include <gtest/gtest.h>

using namespace optiontest;

namespace
{
class ItemQueryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir();
        LoadOptionItems(*dir_);
        gSetItemOption.LoadSetItemType(dir_->Write("Items/ItemSetType.xml", R"(<SetItemType>
            <Section Index="8"><Item Index="1" TierI="3" TierII="0" TierIII="0" TierIV="0"/></Section>
            </SetItemType>)"));
    }
    static void TearDownTestSuite()
    {
        ResetItemTables(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    static TempDir* dir_;
};
TempDir* ItemQueryTest::dir_ = nullptr;

TEST_F(ItemQueryTest, OptionSumsLessWear)
{
    // A shield with option level 3 at 40 % durability: penalty 0.2.
    CItem shield = MakeItem(kShield, 0, 3, 0, 0, 0, nullptr, 8.0f);
    shield.m_Valid = 1;
    ASSERT_FLOAT_EQ(0.2f, shield.m_DurabilityPenalty);
    int32_t figure = 0;
    shield.AddSpecialOptionValue(figure, 82);
    EXPECT_EQ(15 - 3, figure);
    figure = 0;
    shield.AddSpecialOptionPercent(figure, 1000, 82); // 1000 x 3 / 100 = 30 less 6
    EXPECT_EQ(24, figure);
    shield.m_Valid = 0;
    figure = 0;
    shield.AddSpecialOptionValue(figure, 82);
    EXPECT_EQ(0, figure);

    CItem armour = MakeItem(kArmour, 0, 2);
    armour.m_Valid = 1;
    EXPECT_EQ(armour.m_Defense + 8, armour.GetDefenseWithOption());
    armour.m_Durability = 0.0f;
    EXPECT_EQ(armour.m_Defense, armour.GetDefenseWithOption());
    armour.m_Valid = 0;
    EXPECT_EQ(0, armour.GetDefenseWithOption());

    // A harmony byte alone changes no option sum (the harmony table gives the reductions).
    CItem plain = MakeItem(kBlade, 0, 2);
    CItem harmony;
    harmony.m_Harmony = 0x31;
    harmony.m_Level = 0;
    harmony.m_Durability = plain.m_Durability;
    harmony.Build(kBlade, 0, 0, 2, 0, 0, 0, nullptr, 255, 0);
    plain.m_Valid = harmony.m_Valid = 1;
    int32_t a = 0;
    int32_t b = 0;
    plain.AddSpecialOptionValue(a, 80);
    harmony.AddSpecialOptionValue(b, 80);
    EXPECT_EQ(8, a);
    EXPECT_EQ(a, b);
}

TEST_F(ItemQueryTest, SetItemQueries)
{
    CItem armour = MakeItem(kArmour, 0, 0, 0, 0x05); // tier I, bonus level 1
    armour.m_Valid = 1;
    EXPECT_EQ(0x05, armour.m_SetOption);
    EXPECT_EQ(1, armour.GetSetTypeBits());
    int32_t strength = 0;
    armour.AddSetStatOption(strength, 170); // set attribute 1: option 170, value 5 x level
    EXPECT_EQ(5, strength);
    uint8_t resistances[7] = {};
    armour.AddSetResistance(resistances);
    EXPECT_EQ(5, resistances[ItemAttribute[kArmour].ResistanceKind]);

    armour.m_SetOption = 0x15; // tier I and III: the high tier wins
    EXPECT_EQ(0x10, armour.GetSetTypeBits());
    const CItem socket = MakeItem(kSocketPlate, 0, 0, 0, 0x15);
    EXPECT_EQ(0, socket.GetSetTypeBits());
    EXPECT_EQ(0, CItem().GetSetTypeBits());
}

TEST_F(ItemQueryTest, ExcellentAndSocketQueries)
{
    EXPECT_EQ(1, MakeItem(kBlade, 0, 0, 0x20).IsExcellentOrSocketed());
    EXPECT_EQ(0, MakeItem(kBlade).IsExcellentOrSocketed());
    const uint8_t oneEmpty[5] = {254, 255, 255, 255, 255};
    EXPECT_EQ(1, MakeItem(kBlade, 0, 0, 0, 0, 0, oneEmpty).IsExcellentOrSocketed());
    EXPECT_EQ(0, MakeItem(kBlade, 0, 0, 0x20, 0, 0, nullptr, 0.5f).IsExcellentOrSocketed());
    EXPECT_EQ(2, MakeItem(kBlade, 0, 0, 0x08).GetExcellentDamagePercent());
    EXPECT_EQ(0, MakeItem(kSocketBlade, 0, 0, 0x08).GetExcellentDamagePercent());

    CItem socket = MakeItem(kSocketBlade);
    EXPECT_FALSE(socket.HasEmptySocket());
    socket.m_SetOption = 0xFF;
    socket.m_Excellent = 0x30;
    socket.MakeSocketsEmpty(3);
    EXPECT_EQ(254, socket.m_Socket[2]);
    EXPECT_EQ(255, socket.m_Socket[3]);
    EXPECT_EQ(0x03, socket.m_SetOption); // high bits of slots 0-2 cleared, slot 3 kept
    EXPECT_EQ(0x30, socket.m_Excellent);
    EXPECT_EQ(255, socket.m_SocketBonus);
    EXPECT_TRUE(socket.HasEmptySocket());
    CItem blade = MakeItem(kBlade);
    blade.MakeSocketsEmpty(3);
    EXPECT_EQ(255, blade.m_Socket[0]); // not a socket item
}

TEST_F(ItemQueryTest, WingsAndHornPets)
{
    EXPECT_EQ(3, MakeItem(kWings, 0, 0, 0x04).GetWingExtraOption()); // grade 12
    EXPECT_EQ(0, MakeItem(kWings, 0, 0, 0x01).GetWingExtraOption());
    EXPECT_EQ(3, MakeItem(kCape, 0, 0, 0x01).GetWingExtraOption()); // grade 15
    EXPECT_EQ(0, MakeItem(kCape, 0, 0, 0x01, 0, 0, nullptr, 0.0f).GetWingExtraOption());

    gConfigread.RedFenrirAddExpPercent = 1;
    gConfigread.BlackFenrirAddExpPercent = 2;
    gConfigread.BlueFenrirAddExpPercent = 3;
    gConfigread.GoldFenrirAddExpPercent = 4;
    CItem horn;
    horn.m_Durability = 100.0f;
    const std::pair<uint8_t, int> kHorns[] = {{0x00, 1}, {0x01, 2}, {0x03, 2}, {0x02, 3}, {0x04, 4}, {0x08, 0}};
    for (const auto& [excellent, expected] : kHorns)
    {
        horn.m_Excellent = excellent;
        EXPECT_EQ(expected, horn.GetHornPetSetting()) << int(excellent);
    }
    horn.m_Excellent = 0x01;
    EXPECT_EQ(10, horn.GetFenrirAttackBonus());
    EXPECT_EQ(0, horn.GetFenrirDefenseBonus());
    horn.m_Durability = 0.5f;
    EXPECT_EQ(0, horn.GetHornPetSetting());
}

TEST_F(ItemQueryTest, LevellingPets)
{
    CItem raven = MakeItem(kRaven);
    raven.SetPetLevelExp(10, 0);
    EXPECT_EQ(1, raven.m_PetFlag);
    EXPECT_EQ(2000000, raven.m_PetExp); // 100 x 10^3 x 20
    raven.SetPetLevelExp(10, 5000000);  // past level 11: back to the level's start
    EXPECT_EQ(2000000, raven.m_PetExp);

    EXPECT_EQ(1, raven.LosePetExp()); // loses (PetExp(11) - PetExp(10)) / 10 = 79,510
    EXPECT_EQ(9, raven.m_PetLevel);
    EXPECT_EQ(2000000 - 79510, raven.m_PetExp);

    raven.SetPetLevelExp(69, 0);
    EXPECT_EQ(1, raven.AddPetExp(100000000000LL));
    EXPECT_EQ(70, raven.m_PetLevel);
    EXPECT_EQ(0, raven.AddPetExp(1));

    raven.SetPetLevelExp(2, 100);
    raven.m_PetExp = 100;
    EXPECT_EQ(1, raven.LosePetExp());
    EXPECT_EQ(0, raven.m_PetExp); // never wraps below 0
    EXPECT_EQ(1, raven.m_PetLevel);

    raven.SetPetLevelExp(10, 0);
    EXPECT_EQ(1, raven.RevertPetExp(1000000)); // 1,000,000 lies between PetExp(8) and PetExp(9)
    EXPECT_EQ(8, raven.m_PetLevel);
    raven.m_Durability = 0.0f;
    EXPECT_EQ(0, raven.AddPetExp(100000000));

    CItem blade = MakeItem(kBlade);
    blade.SetPetLevelExp(10, 0);
    EXPECT_EQ(0, blade.m_PetFlag); // not a levelling pet
}

TEST(ItemClassTables, WingAppearanceAndCodeClasses)
{
    struct Case
    {
        int code;
        int level;
        int expected;
    };
    static const Case kCases[] = {
        {ItemCode(12, 0), 0, 1},     {ItemCode(12, 6), 0, 7},     {ItemCode(12, 36), 0, 8},
        {ItemCode(12, 43), 0, 15},   {ItemCode(12, 50), 0, 17},   {ItemCode(12, 135), 0, 23},
        {ItemCode(12, 267), 0, 29},  {ItemCode(12, 268), 0, 35},  {ItemCode(12, 270), 14, 32},
        {ItemCode(12, 270), 15, 34}, {ItemCode(12, 283), 0, 29},  {ItemCode(12, 287), 0, 27},
        {ItemCode(13, 30), 0, 30},   {30, 0, 30},                 {3, 0, 4},
        {-1, 0, 0},                  {ItemCode(12, 7), 0, 0},     {ItemCode(12, 30), 0, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.expected, GetWingAppearanceIndex(c.code, c.level)) << c.code << " " << c.level;
    EXPECT_EQ(11, GetItemWingGrade(ItemCode(12, 41)));
    EXPECT_EQ(12, GetItemWingGrade(ItemCode(13, 30)));
    EXPECT_TRUE(IsMountPetItem(6658));
    EXPECT_TRUE(IsMountPetItem(6693));
    EXPECT_FALSE(IsMountPetItem(6661));
    EXPECT_TRUE(IsLockableCharmItem(7132));
    EXPECT_FALSE(IsLockableCharmItem(6791));
    EXPECT_TRUE(IsPolymorphSkinClass(706));
    EXPECT_FALSE(IsPolymorphSkinClass(3));
}

class CanEquipTest : public InventoryFixture
{
};

TEST_F(CanEquipTest, PutOnRules)
{
    OBJECT_DATA& u = User();
    u.Level = 350;
    u.mLevel = 50;
    const CItem high = Make(itemtest::kLevelReqArmour);
    ASSERT_EQ(380, high.m_RequireLevel);
    const uint8_t saved = gConfigArdo.UseLvlANDMLonEquipItem;
    gConfigArdo.UseLvlANDMLonEquipItem = 0;
    EXPECT_EQ(0, gObjCanEquipItem(kUser, high, 1));
    gConfigArdo.UseLvlANDMLonEquipItem = 1;
    EXPECT_EQ(1, gObjCanEquipItem(kUser, high, 1));
    gConfigArdo.UseLvlANDMLonEquipItem = saved;

    const CItem sword = Make(itemtest::kSword);
    EXPECT_EQ(1, gObjCanEquipItem(kUser, sword, 1));
    EXPECT_EQ(0, gObjCanEquipItem(kUser, Make(itemtest::kSword, 0, 0, 0.0f), 1)); // broken
    EXPECT_EQ(0, gObjCanEquipItem(kUser, Make(itemtest::kWizardArmour), 1));      // other class
    u.Strength = 50;
    EXPECT_EQ(0, gObjCanEquipItem(kUser, sword, 1)); // 100 strength needed
    u.Strength = 500;
    u.PathWalking = 1;
    EXPECT_EQ(0, gObjCanEquipItem(kUser, sword, 1));
    u.PathWalking = 0;
    u.MapNumber = 53;
    EXPECT_EQ(0, gObjCanEquipItem(kUser, sword, 1));
}

TEST_F(CanEquipTest, MountsOnTheSkyMap)
{
    OBJECT_DATA& u = User();
    u.MapNumber = 10;
    CItem dinorant;
    dinorant.m_Code = static_cast<int16_t>(ItemCode(13, 3));
    dinorant.m_Durability = 100.0f;
    EXPECT_EQ(0, gObjCanEquipItem(kUser, dinorant, 0)); // no wings
    dinorant.m_Durability = 0.0f;
    EXPECT_EQ(1, gObjCanEquipItem(kUser, dinorant, 0)); // a broken one always comes off
    u.MapNumber = 0;
    dinorant.m_Durability = 100.0f;
    EXPECT_EQ(1, gObjCanEquipItem(kUser, dinorant, 0));
}
}
