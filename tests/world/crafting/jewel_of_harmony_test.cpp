// The harmony options: where an item keeps its option, which items never have one, the draw by item level, the
// sums of the statistics pass, the trade rule, smelting with a refining stone, the smeltable test with its limits,
// the mass refining that mixes kinds and the restore that costs nothing.
#include "tests/world/crafting/crafting_fixture.h"

#include "world/crafting/mix_system.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/items/harmony_option.h"

#include <gtest/gtest.h>

using namespace crafttest;

namespace
{
const char* kOptions = R"(<HarmonySystem>
  <Type ID="1">
    <Option Index="1" Name="Minimum attack" RandomWeight="50" ReqLevel="0">
      <Effect Value0="2" ReqMoney0="0"/><Effect Value1="3" ReqMoney1="100"/><Effect Value2="9"/>
    </Option>
    <Option Index="5" Name="Attack" RandomWeight="50" ReqLevel="4">
      <Effect Value0="1"/><Effect Value1="2"/><Effect Value2="3"/>
    </Option>
  </Type>
  <Type ID="3">
    <Option Index="1" Name="Defence" RandomWeight="50" ReqLevel="0"><Effect Value0="7"/></Option>
  </Type>
  <Type ID="4"><Option Index="1"/></Type>
</HarmonySystem>)";

const char* kSmelt = R"(<HarmonySystem>
  <Section ID="0"><Item Index="1" ReqLevel="4"/><Item Index="499" ReqLevel="1"/></Section>
</HarmonySystem>)";

class JewelOfHarmonyTest : public CraftingFixture
{
protected:
    void SetUp() override
    {
        CraftingFixture::SetUp();
        TempDir dir;
        gJewelOfHarmonySystem.LoadHarmonyOptions(dir.Write("HarmonyItem_Option.xml", kOptions));
        gJewelOfHarmonySystem.LoadSmeltItems(dir.Write("HarmonyItem_Smelt.xml", kSmelt));
        HarmonySettings& s = gJewelOfHarmonySystem.MutableSettings();
        s = HarmonySettings{};
        s.RefiningStoneMix = s.RestoreStrengthenItem = s.SmeltItem = 1;
        s.LowerRefiningStoneMixSuccessRate = s.SmeltingItemSuccessRate_Normal = 100;
    }

    static CItem WithHarmony(CItem item, uint8_t harmony)
    {
        item.m_Harmony = harmony;
        return item;
    }
};

TEST_F(JewelOfHarmonyTest, TheOptionLivesInTheHarmonyByteOrInTheFourthAndFifthSocketBytes)
{
    struct Case
    {
        const char* name;
        uint8_t fourth;
        uint8_t fifth;
        int option;
        int level;
    } cases[] = {
        {"harmony byte", 255, 255, 3, 5},
        {"both socket bytes", 7, 2, 7, 2},
        {"fourth socket byte only", 7, 255, 7, 5},
    };
    for (const Case& c : cases)
    {
        CItem item = WithHarmony(Make(kBlade), 0x35);
        item.m_Socket[3] = c.fourth;
        item.m_Socket[4] = c.fifth;
        EXPECT_EQ(gJewelOfHarmonySystem.GetHarmonyOptionType(item), c.option) << c.name;
        EXPECT_EQ(gJewelOfHarmonySystem.GetHarmonyOptionLevel(item), c.level) << c.name;
    }
}

TEST_F(JewelOfHarmonyTest, SocketPentagramAndMissingItemsNeverHaveAnOption)
{
    EXPECT_TRUE(gJewelOfHarmonySystem.HasHarmonyOption(WithHarmony(Make(kBlade), 0x10)));
    EXPECT_FALSE(gJewelOfHarmonySystem.HasHarmonyOption(WithHarmony(Make(kBlade), 0x05)));
    EXPECT_FALSE(gJewelOfHarmonySystem.HasHarmonyOption(WithHarmony(Make(kSocketBlade), 0x10)));
    EXPECT_FALSE(gJewelOfHarmonySystem.HasHarmonyOption(WithHarmony(Make(kPentagramItem), 0x10)));
    EXPECT_FALSE(gJewelOfHarmonySystem.HasHarmonyOption(CItem()));
}

TEST_F(JewelOfHarmonyTest, TheItemClassFollowsTheCodeRanges)
{
    struct Case
    {
        int code;
        int itemClass;
    } cases[] = {{kBlade, 1}, {kBolt, 0}, {ItemCode(4, 15), 0}, {kRod, 2}, {ItemCode(6, 0), 3},
                 {ItemCode(11, 511), 3}, {kOtherWings, 0}, {-1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CJewelOfHarmonySystem::GetHarmonyItemClass(c.code), c.itemClass) << c.code;
}

TEST_F(JewelOfHarmonyTest, TheDrawTakesOnlyOptionsTheItemLevelReaches)
{
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(gJewelOfHarmonySystem.DrawHarmonyOption(Make(kBlade, 3), HARMONY_GROUP_WEAPON), 1);
    bool fifth = false;
    for (int i = 0; i < 200 && !fifth; ++i)
        fifth = gJewelOfHarmonySystem.DrawHarmonyOption(Make(kBlade, 4), HARMONY_GROUP_WEAPON) == 5;
    EXPECT_TRUE(fifth);
    EXPECT_EQ(gJewelOfHarmonySystem.DrawHarmonyOption(Make(kRod, 9), HARMONY_GROUP_STAFF), 0) << "none loaded";
    EXPECT_EQ(gJewelOfHarmonySystem.DrawHarmonyOption(Make(kBlade, 9), HARMONY_GROUP_NONE), 0);
}

TEST_F(JewelOfHarmonyTest, TheSumsAddWhatTheEquippedItemsReach)
{
    struct Case
    {
        const char* name;
        int code;
        int level;
        uint8_t harmony;
        int minimum;
        int maximum;
        int defence;
    } cases[] = {
        {"weapon option 5 at level 2 adds 3 to both", kBlade, 5, 0x52, 3, 3, 0},
        {"an option above the item level adds nothing", kBlade, 1, 0x52, 0, 0, 0},
        {"armour option 1 of value 7 adds 3 to the defence", ItemCode(7, 20), 0, 0x10, 0, 0, 3},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& o = User();
        Reset();
        CItem item = WithHarmony(Make(c.code, c.level), c.harmony);
        item.m_Valid = 1;
        o.pInventory[0] = item;
        o.DamageLeftMin = o.DamageRightMin = o.DamageLeftMax = o.DamageRightMax = o.Defense = 0;
        gJewelOfHarmonySystem.ApplyHarmonyEffects(o);
        EXPECT_EQ(o.DamageRightMin, c.minimum) << c.name;
        EXPECT_EQ(o.DamageLeftMin, c.minimum) << c.name;
        EXPECT_EQ(o.DamageRightMax, c.maximum) << c.name;
        EXPECT_EQ(o.Defense, c.defence) << c.name;
    }
}

TEST_F(JewelOfHarmonyTest, ATradeWithAHarmonyItemIsRefusedOnlyWhenTheSettingForbidsIt)
{
    CItem trade[TRADE_BOX_SIZE];
    trade[3] = WithHarmony(Make(kRod, 4), 0x11);
    User().pTrade = trade;
    const int saved = gConfigread.CanTradeHarmonyItem;
    gConfigread.CanTradeHarmonyItem = 1;
    EXPECT_TRUE(gJewelOfHarmonySystem.IsTradeBoxAllowed(kUser));
    gConfigread.CanTradeHarmonyItem = 0;
    EXPECT_FALSE(gJewelOfHarmonySystem.IsTradeBoxAllowed(kUser));
    trade[3] = Make(kRod, 4);
    EXPECT_TRUE(gJewelOfHarmonySystem.IsTradeBoxAllowed(kUser));
    gConfigread.CanTradeHarmonyItem = saved;
    User().pTrade = nullptr;
}

TEST_F(JewelOfHarmonyTest, SmeltingRaisesTheOptionUntilItsLimits)
{
    struct Case
    {
        const char* name;
        int level;
        uint8_t harmony;
        int result;
        uint8_t after;
        int text; // 0: none
    } cases[] = {
        {"raised a level", 5, 0x51, 1, 0x52, 277},
        {"the option level reached the item level", 2, 0x52, 0, 0x52, 269},
        {"level 13 is the end even on a +15 item", 15, 0x5D, 0, 0x5D, 270},
        {"option 1 would lift the minimum past the maximum", 3, 0x11, 0, 0x11, 270},
        {"no option", 5, 0x00, 0, 0x00, 0},
    };
    for (const Case& c : cases)
    {
        Reset();
        Put(Make(kLowerStone), 12);
        Put(WithHarmony(Make(kBlade, c.level), c.harmony), 20);
        EXPECT_EQ(gJewelOfHarmonySystem.SmeltItem(kUser, 12, 20), c.result) << c.name;
        EXPECT_EQ(User().pInventory[20].m_Harmony, c.after) << c.name;
        if (c.text != 0)
        {
            EXPECT_TRUE(Told(gLanguage.GetText(c.text))) << c.name;
        }
    }
}

TEST_F(JewelOfHarmonyTest, AFailedSmeltingFallsBackToTheOptionsStartingLevel)
{
    gJewelOfHarmonySystem.MutableSettings().SmeltingItemSuccessRate_Normal = 0;
    Put(Make(kLowerStone), 12);
    Put(WithHarmony(Make(kBlade, 9), 0x52), 20);
    EXPECT_EQ(gJewelOfHarmonySystem.SmeltItem(kUser, 12, 20), 1) << "the stone is spent";
    EXPECT_EQ(User().pInventory[20].m_Harmony, 0x54) << "option 5 starts at level 4";
}

TEST_F(JewelOfHarmonyTest, SmeltableItemsHonourTheLimitsOfTheFile)
{
    EXPECT_FALSE(gJewelOfHarmonySystem.IsSmeltableItem(Make(kBlade, 3)));
    EXPECT_TRUE(gJewelOfHarmonySystem.IsSmeltableItem(Make(kBlade, 4)));
    EXPECT_TRUE(gJewelOfHarmonySystem.IsSmeltableItem(Make(kSocketBlade, 0))) << "not listed: any level";
    EXPECT_FALSE(gJewelOfHarmonySystem.IsSmeltableItem(WithHarmony(Make(kBlade, 9), 0x11)));
    EXPECT_FALSE(gJewelOfHarmonySystem.IsSmeltableItem(Make(kChaosJewel)));
    EXPECT_EQ(gJewelOfHarmonySystem.SmeltLimits().count(ItemCode(0, 499)), 0u) << "an unknown item is skipped";
}

TEST_F(JewelOfHarmonyTest, MassRefiningOfMixedKindsIsRefused)
{
    User().Money = 10000000;
    CItem excellent = Make(kBlade, 5);
    excellent.m_Excellent = 1;
    const CItem items[3] = {excellent, Make(kBlade, 5), Make(kBlade, 6)};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(gObjChaosBoxInsertItem(kUser, items[i], i * 2, -1), i * 2);
    }
    gJewelOfHarmonySystem.RefiningStoneMassMix(kUser, 3);
    const auto answers = Sent(0x86);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][3], 0);
    EXPECT_EQ(User().ChaosLock, 0);
    EXPECT_EQ(User().Money, 10000000);
}

TEST_F(JewelOfHarmonyTest, ARestoreAtAFreeLevelRemovesTheOption)
{
    User().Money = 0;
    ASSERT_EQ(gObjChaosBoxInsertItem(kUser, WithHarmony(Make(kBlade, 5), 0x10), 0, -1), 0);
    gJewelOfHarmonySystem.RestoreStrengthenItem(kUser);
    EXPECT_EQ(User().pChaosBox[0].m_Harmony, 0);
    EXPECT_TRUE(Sent(0x86).empty()) << "the box list is the answer";
    EXPECT_EQ(User().ChaosLock, 0);
}
} // namespace
