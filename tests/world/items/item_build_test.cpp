#include "world/data/items/item.h"

#include "item_test_data.h"

#include <gtest/gtest.h>

#include <vector>

using namespace itemtest;

namespace
{
class ItemBuildTest : public FixtureItemsSuite
{
protected:
    // Builds with full durability unless one is given.
    static CItem Make(int code, int level, int skill, int luck, int option, int excellent,
                      const uint8_t* sockets = nullptr, float durability = -1.0f)
    {
        CItem item;
        item.m_Level = static_cast<int16_t>(level);
        item.m_Durability = 0.0f;
        item.Build(code, skill, luck, option, excellent, 0, 0, sockets, 255, 0);
        item.m_Durability = durability < 0 ? item.m_MaxDurability : durability;
        item.m_Level = static_cast<int16_t>(level); // Build stored it masked to 0-15
        item.Build(code, skill, luck, option, excellent, 0, 0, sockets, 255, 0);
        return item;
    }
    static std::vector<int> Options(const CItem& item)
    {
        return std::vector<int>(item.m_SpecialOption, item.m_SpecialOption + item.m_SpecialOptionCount);
    }

};

TEST_F(ItemBuildTest, ClearedState)
{
    CItem item;
    EXPECT_FALSE(item.IsItem());
    EXPECT_EQ(-1, item.m_Code);
    EXPECT_EQ(-1, item.m_ShopPrice);
    EXPECT_EQ(1, item.m_PetLevel);
    EXPECT_EQ(255, item.m_SocketBonus);
    EXPECT_EQ(255, item.m_Socket[4]);
    EXPECT_FLOAT_EQ(-1.0f, item.m_DurabilityPenalty);
    EXPECT_EQ(1, item.m_Listed);
}

TEST_F(ItemBuildTest, ExcellentSwordAtLevelEleven)
{
    const CItem sword = Make(kSword, 11, 1, 1, 2, 0x01);
    EXPECT_EQ(83, sword.m_DamageMax);
    EXPECT_EQ(73, sword.m_DamageMin);
    EXPECT_EQ(73, sword.m_DamageMinOrigin);
    EXPECT_FLOAT_EQ(66.0f, sword.m_MaxDurability); // 30 + 21 + 15
    EXPECT_EQ(40, sword.m_RequireLevel);           // 20 + 20 for the excellent option
    EXPECT_EQ(239 + 8, sword.m_RequireStrength);   // (40 + 33) x 100 x 3 / 100 + 20, + 4 x option
    EXPECT_EQ(85, sword.m_RequireDexterity);
    EXPECT_EQ((std::vector<int>{21, 84, 80, 99}), Options(sword));
    EXPECT_EQ(1, sword.m_SkillFlag);
    EXPECT_EQ(1, sword.m_LuckFlag);
    EXPECT_EQ(2, sword.m_OptionLevel);
    EXPECT_EQ(0x01, sword.m_Excellent);
    EXPECT_EQ(11, sword.m_Level);
    EXPECT_EQ(30, sword.m_AttackSpeed);
}

TEST_F(ItemBuildTest, LevelSixteenComputesAndStoresZero)
{
    const CItem sword = Make(kSword, 16, 0, 0, 0, 0);
    EXPECT_EQ(30 + 48 + 28, sword.m_DamageMax);
    EXPECT_FLOAT_EQ(30.0f + 28.0f, sword.m_MaxDurability);
    EXPECT_EQ(0, sword.m_Level);
}

TEST_F(ItemBuildTest, DurabilityPenaltyBands)
{
    struct Case
    {
        float durability;
        float penalty;
        int damageMax;
    };
    // Maximum 30: thresholds 15, 9 and 6.
    const Case cases[] = {{30.0f, 0.0f, 30}, {15.0f, 0.0f, 30}, {14.9f, 0.2f, 24}, {8.9f, 0.3f, 21},
                          {5.5f, 0.5f, 15},  {0.0f, 1.0f, 0}};
    for (const Case& c : cases)
    {
        const CItem sword = Make(kSword, 0, 0, 0, 0, 0, nullptr, c.durability);
        EXPECT_FLOAT_EQ(c.penalty, sword.m_DurabilityPenalty) << c.durability;
        EXPECT_EQ(c.damageMax, sword.m_DamageMax) << c.durability;
        EXPECT_EQ(20, sword.m_DamageMinOrigin) << c.durability;
    }
    const CItem broken = Make(kSword, 0, 0, 0, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(0, broken.m_DamageMin);
    EXPECT_EQ(0, broken.m_AttackSpeed);
}

TEST_F(ItemBuildTest, BrokenRingLosesItsResistances)
{
    EXPECT_EQ(2, Make(kRing, 2, 0, 0, 0, 0).m_Resistance[0]);
    EXPECT_EQ(0, Make(kRing, 2, 0, 0, 0, 0, nullptr, 0.0f).m_Resistance[0]);
}

TEST_F(ItemBuildTest, SocketBytesOnAPlainArmour)
{
    const uint8_t sockets[5] = {10, 255, 255, 255, 255};
    const CItem armour = Make(kArmour, 0, 0, 0, 0, 0, sockets);
    EXPECT_EQ(20 + 6 + 8 + 4, armour.m_Defense);
    EXPECT_FLOAT_EQ(45.0f, armour.m_MaxDurability);
    EXPECT_EQ(116, armour.m_RequireStrength);
    EXPECT_EQ(32, armour.m_RequireVitality);
    EXPECT_EQ(0, armour.m_SocketBonus);
    EXPECT_EQ(10, armour.m_Socket[0]);

    const CItem plain = Make(kArmour, 0, 0, 0, 0, 0);
    EXPECT_EQ(20, plain.m_Defense);
    EXPECT_FLOAT_EQ(30.0f, plain.m_MaxDurability);
}

TEST_F(ItemBuildTest, UsedSocketsOfATypeEightItem)
{
    const uint8_t sockets[5] = {1, 2, 254, 255, 255};
    const CItem armour = Make(kArmour8, 0, 0, 0, 0, 0, sockets);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 118}), Options(armour));
}

TEST_F(ItemBuildTest, SocketItemKeepsExcellentAndSetButNotHarmonyOr380)
{
    const uint8_t sockets[5] = {1, 2, 254, 255, 255};
    CItem item;
    item.m_Harmony = 0x35;
    item.m_Durability = 40.0f;
    item.Build(kSocketSword, 0, 0, 0, 0x10, 0x40, 0x80, sockets, 7, 0);
    EXPECT_EQ(0x10, item.m_Excellent);
    EXPECT_EQ(0x40, item.m_SetOption);
    EXPECT_EQ(0, item.m_Harmony);
    EXPECT_EQ(0, item.m_Option380);
    EXPECT_EQ(7, item.m_SocketBonus);
    EXPECT_EQ(254, item.m_Socket[2]);
    EXPECT_EQ(50, item.m_DamageMax); // neither set nor excellent increments
}

TEST_F(ItemBuildTest, CompanionAndPentagramLoseTheirOptions)
{
    const uint8_t sockets[5] = {1, 2, 3, 4, 5};
    CItem companion;
    companion.m_Harmony = 5;
    companion.Build(kCompanion, 0, 0, 0, 0x3F, 0, 0x80, sockets, 9, 0);
    EXPECT_EQ(0, companion.m_SocketBonus);
    EXPECT_EQ(5, companion.m_Socket[4]);
    EXPECT_EQ(0, companion.m_Harmony);
    EXPECT_EQ(0, companion.m_Excellent);
    EXPECT_EQ(0, companion.m_Option380);

    const uint8_t element[5] = {1, 254, 255, 255, 255};
    CItem pentagram;
    pentagram.m_Durability = 0.0f;
    pentagram.Build(kPentagram, 0, 1, 0, 0, 0, 0, element, 3, 0);
    EXPECT_EQ(3, pentagram.m_SocketBonus);
    EXPECT_FLOAT_EQ(60.0f, pentagram.m_MaxDurability);
    EXPECT_FLOAT_EQ(0.0f, pentagram.m_DurabilityPenalty); // even at durability 0
    EXPECT_EQ(130, pentagram.m_DamageMax);
    EXPECT_EQ(120, pentagram.m_DamageMin);
    EXPECT_EQ((std::vector<int>{0, 107, 108}), Options(pentagram));
}

TEST_F(ItemBuildTest, SeedCarriesItsLevelInTheDurability)
{
    EXPECT_FLOAT_EQ(3.0f, Make(kSeed112, 0, 0, 0, 0, 0, nullptr, 1.0f).m_Durability);
}

TEST_F(ItemBuildTest, CapeExcellentBitsInConsecutiveEntries)
{
    for (int code : {kCape267, kCape283})
    {
        const CItem cape = Make(code, 0, 0, 0, 0, 0x07);
        EXPECT_EQ((std::vector<int>{0, 0, 0, 102, 110, 116}), Options(cape)) << code;
        EXPECT_EQ(0x07, cape.m_Excellent);
    }
    EXPECT_EQ(400, Make(kCape267, 0, 0, 0, 0, 0x07).m_RequireLevel); // no +20 for capes
}

TEST_F(ItemBuildTest, WingsOfLevelFive)
{
    const CItem wings = Make(kWingsOfTheGale, 5, 0, 1, 2, 0x20);
    EXPECT_FLOAT_EQ(206.0f, wings.m_MaxDurability); // wings stop before the excellent bonus
    EXPECT_EQ(15 + 10, wings.m_Defense);
    EXPECT_EQ(215 + 25, wings.m_RequireLevel);
    EXPECT_EQ(8, wings.m_RequireStrength);
    EXPECT_EQ((std::vector<int>{0, 84, 85}), Options(wings));
}

TEST_F(ItemBuildTest, HornWithAllOptionBits)
{
    const CItem horn = Make(kHornDrake, 0, 0, 0, 7, 0);
    EXPECT_EQ((std::vector<int>{49, 0, 103, 97, 104}), Options(horn));
    EXPECT_EQ(1, horn.m_SkillFlag);
    EXPECT_EQ(5, horn.m_AttackSpeed);
    EXPECT_EQ(7, horn.m_OptionLevel);
}

TEST_F(ItemBuildTest, RavenAbovePetLevelSeventy)
{
    CItem raven;
    raven.m_PetLevel = 80;
    raven.m_Durability = 255.0f;
    raven.Build(kRaven, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
    EXPECT_EQ(885, raven.m_RequireCommand);
    EXPECT_EQ(80, raven.m_PetLevel);
}

TEST_F(ItemBuildTest, ShieldBookAndRod)
{
    const CItem shield = Make(kShield, 3, 0, 0, 1, 0);
    EXPECT_EQ(7, shield.m_Defense);
    EXPECT_EQ(16, shield.m_BlockingRate);
    EXPECT_EQ(69, shield.m_RequireStrength);
    EXPECT_EQ((std::vector<int>{0, 0, 82}), Options(shield));

    const CItem book = Make(kBook, 0, 0, 0, 1, 0);
    EXPECT_EQ(16, book.m_CursePower);
    EXPECT_EQ(0, book.m_MagicPower);
    EXPECT_EQ(45, book.m_RequireEnergy);
    EXPECT_EQ(113, book.m_SpecialOption[2]);

    const CItem rod = Make(kStaff, 0, 0, 0, 0, 0);
    EXPECT_EQ(34, rod.m_MagicPower);
    EXPECT_EQ(180, rod.m_RequireEnergy);
}

TEST_F(ItemBuildTest, OptionFlagZeroDropsTheExcellentBits)
{
    EXPECT_EQ(0, Make(kSwordNoOption, 0, 0, 0, 0, 0x3F).m_Excellent);
}

TEST_F(ItemBuildTest, CodeOutOfRangeLeavesAnEmptyItem)
{
    CItem item;
    item.Build(20000, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
    EXPECT_FALSE(item.IsItem());
    item.Build(-1, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
    EXPECT_FALSE(item.IsItem());
}

TEST_F(ItemBuildTest, WeaponKinds)
{
    struct Case
    {
        int code;
        int kind;
    };
    const Case cases[] = {{kSword, 1}, {kTwoHandSword, 0}, {kMace, 2},  {kBow, 7},    {kCrossbow, 8},
                          {kBolt, 13}, {kStaff, 5},        {kBook, -1}, {kShield, 6}, {kHelm, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, Make(c.code, 0, 0, 0, 0, 0).GetWeaponKind()) << c.code;
    EXPECT_EQ(-1, CItem().GetWeaponKind());
}

TEST_F(ItemBuildTest, CalcItemDurabilityRules)
{
    const uint8_t sockets[5] = {10, 255, 255, 255, 255};
    EXPECT_EQ(30 + 47, CalcItemDurability(kSword, 15, 0, 0, nullptr));
    EXPECT_EQ(30 + 20, CalcItemDurability(kSword, 0, 0, 1, nullptr)); // set beats excellent
    EXPECT_EQ(30 + 20 + 15, CalcItemDurability(kArmour, 0, 0, 1, sockets)); // set 20, sockets 15
    EXPECT_EQ(40, CalcItemDurability(kSocketSword, 0, 1, 0, sockets)); // socket items stop early
    EXPECT_EQ(255, CalcItemDurability(kBolt, 15, 1, 0, nullptr));
}
}
