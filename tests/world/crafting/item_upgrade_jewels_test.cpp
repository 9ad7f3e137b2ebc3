// Jewels used on an item of the bag: the level window, the rate changes, what a failed roll does to each jewel,
// the refusals that keep the jewel (answered by the refill), the Fenrir repair, the wing notice that comes before
// a later refusal, and a rule whose jewel has no effect.
#include "tests/world/crafting/crafting_fixture.h"

#include "world/crafting/item_upgrade_jewels.h"
#include "world/base/config_ardo.h"
#include "world/data/items/harmony_option.h"

#include <gtest/gtest.h>

using namespace crafttest;

namespace
{
constexpr int kJewelAt = 12;
constexpr int kTargetAt = 20;

const char* kRules = R"(<itemupgradejewels>
  <jewel type="14" index="13" rate="10000">
    <rules><level min="0" max="9"/><rank normal="1" excellent="0" ancient="0" socket="0"/></rules>
  </jewel>
  <jewel type="14" index="14" rate="0">
    <rules><level min="0" max="15"/><rank normal="1" excellent="0" ancient="0" socket="0"/></rules>
  </jewel>
  <jewel type="14" index="16" rate="10000">
    <rules><level/><rank normal="1" excellent="0"/></rules>
  </jewel>
  <jewel type="14" index="22" rate="0x1388">
    <ratechange type="0" increase="500" decrease="0"/>
    <ratechange type="4" level="8" increase="0" decrease="1000"/>
    <ratechange type="9" increase="4000"/>
  </jewel>
</itemupgradejewels>)";

class ItemUpgradeJewelsTest : public CraftingFixture
{
protected:
    void SetUp() override
    {
        CraftingFixture::SetUp();
        TempDir dir;
        g_ItemUpgradeJewels.Clear();
        g_ItemUpgradeJewels.LoadFile(dir.Write("ItemUpgradeJewel.xml", kRules));
    }

    CItem& Target() { return User().pInventory[kTargetAt]; }
    bool JewelStays() { return User().pInventory[kJewelAt].IsItem(); }

    void Use(int jewel, const CItem& target)
    {
        Put(Make(jewel), kJewelAt);
        Put(target, kTargetAt);
        sent_.clear();
        g_ItemUpgradeJewels.UseJewel(kUser, kJewelAt, kTargetAt);
    }
};

TEST_F(ItemUpgradeJewelsTest, TheFileGivesTheRulesInOrderWithTheirDefaults)
{
    const auto& rules = g_ItemUpgradeJewels.Rules();
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_TRUE(g_ItemUpgradeJewels.IsUpgradeJewel(kBless));
    EXPECT_FALSE(g_ItemUpgradeJewels.IsUpgradeJewel(kChaosJewel));
    EXPECT_EQ(rules[2].LevelMin, 255) << "a missing attribute reads its default";
    EXPECT_EQ(rules[2].Socket, 255);
    EXPECT_EQ(rules[3].Rate, 5000u) << "hexadecimal with 0x";
    EXPECT_EQ(rules[3].RateChanges.size(), 3u);
}

TEST_F(ItemUpgradeJewelsTest, TheLevelWindowRefusesAtItsTopAndCapsTheRaise)
{
    Use(kBless, Make(kBlade, 9));
    EXPECT_TRUE(JewelStays());
    EXPECT_TRUE(RefusedUse());
    EXPECT_EQ(Target().m_Level, 9);

    Reset();
    Use(kBless, Make(kBlade, 8));
    EXPECT_FALSE(JewelStays());
    EXPECT_EQ(Target().m_Level, 9);
    const auto sentSlot = Sent(0xF3, 0x14);
    ASSERT_EQ(sentSlot.size(), 1u);
    EXPECT_EQ(sentSlot[0][4], kTargetAt);
    EXPECT_EQ(Sent(0x28).back(), (std::vector<uint8_t>{0xC1, 0x05, 0x28, kJewelAt, 0x01}));
}

TEST_F(ItemUpgradeJewelsTest, RateChangesApplyOnlyWhereTheirKindMatches)
{
    const ItemUpgradeJewelRule& rule = g_ItemUpgradeJewels.Rules()[3];
    struct Case
    {
        const char* name;
        int level;
        int luck;
        uint32_t rate;
    } cases[] = {
        {"plain", 3, 0, 5000},
        {"luck", 3, 1, 5500},
        {"level 8", 8, 0, 4000},
        {"luck at level 8", 8, 1, 4500},
    };
    for (const Case& c : cases)
    {
        CItem item = Make(kBlade, c.level);
        item.m_LuckFlag = static_cast<uint8_t>(c.luck);
        EXPECT_EQ(ItemUpgradeJewels::RateFor(rule, item), c.rate) << c.name;
    }
}

TEST_F(ItemUpgradeJewelsTest, AFailedSoulLowersTheLevelAndStillSpendsTheJewel)
{
    struct Case
    {
        int before;
        int after;
    } cases[] = {{8, 0}, {7, 0}, {3, 2}, {0, 0}};
    for (const Case& c : cases)
    {
        Reset();
        Use(kSoul, Make(kBlade, c.before));
        EXPECT_FALSE(JewelStays()) << c.before;
        EXPECT_EQ(Target().m_Level, c.after) << c.before;
    }
}

TEST_F(ItemUpgradeJewelsTest, LifeRaisesTheOptionAndRefusesAtSeven)
{
    CItem item = Make(kBlade);
    item.m_OptionLevel = 6;
    Use(kLife, item);
    EXPECT_FALSE(JewelStays());
    EXPECT_EQ(Target().m_OptionLevel, 7);

    Reset();
    item.m_OptionLevel = 7;
    Use(kLife, item);
    EXPECT_TRUE(JewelStays());
    EXPECT_TRUE(RefusedUse());
    EXPECT_EQ(Target().m_OptionLevel, 7);
}

TEST_F(ItemUpgradeJewelsTest, RefusalsKeepTheJewel)
{
    struct Case
    {
        const char* name;
        int jewel;
        CItem target;
    };
    CItem excellent = Make(kBlade);
    excellent.m_Excellent = 1;
    CItem timed = Make(kBlade);
    timed.m_Period = 1;
    const Case cases[] = {
        {"excellent without the rank", kBless, excellent},
        {"socket item without the rank", kBless, Make(kSocketBlade)},
        {"time-limited", kBless, timed},
        {"a code from 12,7 up", kBless, Make(kChaosJewel)},
    };
    for (const Case& c : cases)
    {
        Reset();
        Use(c.jewel, c.target);
        EXPECT_TRUE(JewelStays()) << c.name;
        EXPECT_TRUE(RefusedUse()) << c.name;
    }
}

TEST_F(ItemUpgradeJewelsTest, TheWingNoticeComesEvenWhenALaterCheckRefuses)
{
    CItem wings = Make(kWingsOfZenith);
    wings.m_Excellent = 0x10; // refused: the rule has no excellent rank
    Use(kLife, wings);
    EXPECT_TRUE(Told("[WING REPAIR] Success"));
    EXPECT_TRUE(JewelStays());
}

TEST_F(ItemUpgradeJewelsTest, BlessRepairsFenrirUpToFullAndRefusesAFullOne)
{
    gConfigArdo.FenrirRepairRate = 10000;
    Use(kBless, Make(kFenrir, 0, 0, 255.0f));
    EXPECT_TRUE(JewelStays());
    EXPECT_TRUE(RefusedUse());

    Reset();
    Use(kBless, Make(kFenrir, 0, 0, 240.0f));
    EXPECT_FALSE(JewelStays());
    EXPECT_FLOAT_EQ(Target().m_Durability, 255.0f);
    EXPECT_TRUE(Told("[FENRIR REPAIR] Success - 255/255"));
}

TEST_F(ItemUpgradeJewelsTest, AJewelWithoutAnEffectIsSpentAndChangesNothing)
{
    Use(kCreation, Make(kBlade, 5));
    EXPECT_FALSE(JewelStays());
    EXPECT_EQ(Target().m_Level, 5);
}
} // namespace
