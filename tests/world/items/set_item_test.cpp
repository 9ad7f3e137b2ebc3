#include "option_test_data.h"

#include "common/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace optiontest;

namespace
{
bool RingHas(const std::string& text)
{
    for (const RingLine& line : gLog.PaintRing())
    {
        if (std::string(line.text).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Category 7 has a rate and no item section, category 9 a rate and an empty section, category 20 a section
// of items the attribute table does not know.
const char* kTypeXml = R"(<SetItemType>
  <DropRate>
    <Section Index="0" DropRate="0"/>
    <Section Index="7" DropRate="30"/>
    <Section Index="8" DropRate="50"/>
    <Section Index="9" DropRate="20"/>
    <Section Index="40" DropRate="99"/>
  </DropRate>
  <Section Index="0">
    <Item Index="1" TierI="1" TierII="2" TierIII="3" TierIV="0" MixLevelA="1" MixLevelB="1"/>
    <Item Index="2" TierI="0" TierII="0" TierIII="0" TierIV="0" MixLevelA="1" MixLevelB="2"/>
    <Item Index="600" TierI="1"/>
  </Section>
  <Section Index="8">
    <Item Index="1" TierI="-1" TierII="1" TierIII="0" TierIV="0" MixLevelA="1" MixLevelB="2"/>
  </Section>
  <Section Index="9"/>
  <Section Index="33"><Item Index="1" TierI="1"/></Section>
</SetItemType>)";

const char* kOptionXml = R"(<SetItemOption>
  <SetItem Index="1" Name="First" OptIdx1_1="-1" OptIdx2_1="-1" OptIdx1_2="160" OptVal1_2="10" OptIdx2_2="-1"
    OptIdx1_3="-1" OptIdx2_3="-1" OptIdx1_4="-1" OptIdx2_4="-1" OptIdx1_5="-1" OptIdx2_5="-1" OptIdx1_6="-1"
    OptIdx2_6="-1" SpecialOptIdx1="165" SpecialOptVal1="3" SpecialOptIdx2="-1" FullOptIdx1="166" FullOptVal1="9"
    DarkKnight="1" MagicGladiator="3"/>
  <SetItem Index="2" Name="Second"/>
  <SetItem Index="3" Name="Third" OptIdx1_1="-1" OptIdx2_1="-1"/>
  <SetItem Index="700" Name="Too Far"/>
</SetItemOption>)";

class SetItemTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir();
        LoadOptionItems(*dir_);
    }
    static void TearDownTestSuite()
    {
        ResetItemTables(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(gSetItemOption.LoadSetItemType(dir_->Write("Items/ItemSetType.xml", kTypeXml)));
        gSetItemOption.LoadSetItemOption(dir_->Write("Items/ItemSetOption.xml", kOptionXml));
    }
    static TempDir* dir_;
};
TempDir* SetItemTest::dir_ = nullptr;

TEST_F(SetItemTest, LoadingWeightsAndBadRows)
{
    EXPECT_EQ(30, gSetItemOption.CategoryDropRate(7)); // no item section: the weight stays
    EXPECT_EQ(50, gSetItemOption.CategoryDropRate(8));
    EXPECT_EQ(0, gSetItemOption.CategoryDropRate(9)); // a section without items: weight 0
    EXPECT_EQ(80, gSetItemOption.DropRateTotal());
    EXPECT_TRUE(RingHas("drop rate of category 40 skipped"));
    EXPECT_TRUE(RingHas("item 600 of category 0 skipped"));
    EXPECT_TRUE(RingHas("section of category 33 skipped"));
    EXPECT_TRUE(RingHas("set option 700 skipped"));
    EXPECT_EQ(1, gSetItemOption.IsSetItem(kBlade));
    EXPECT_EQ(0, gSetItemOption.IsSetItem(kShield));
    EXPECT_EQ(0, gSetItemOption.IsSetItem(20000));
    EXPECT_TRUE(RingHas("IsSetItem Check error: (itemnum:20000)"));

    // A file that does not parse keeps the tables.
    EXPECT_FALSE(gSetItemOption.LoadSetItemType(dir_->Write("broken.xml", "<SetItemType><Section>")));
    EXPECT_EQ(1, gSetItemOption.IsSetItem(kBlade));
    gSetItemOption.LoadSetItemOption(dir_->File("missing.xml"));
    EXPECT_STREQ("First", gSetItemOption.GetSetOption(1)->Name);
}

TEST_F(SetItemTest, OptionEntries)
{
    const SetOptionEntry* first = gSetItemOption.GetSetOption(1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->Loaded);
    EXPECT_EQ(2, first->OptionCount); // the 2-piece bonus and one special option
    EXPECT_EQ(160, first->TierOptionIndex[1][0]);
    EXPECT_EQ(166, first->FullOptionIndex[0]);
    EXPECT_EQ(0, first->FullOptionIndex[1]); // a missing attribute reads 0
    // Missing option attributes read 0 and count as options.
    EXPECT_EQ(8, gSetItemOption.GetSetOption(2)->OptionCount);
    EXPECT_EQ(7, gSetItemOption.GetSetOption(3)->OptionCount);
    EXPECT_EQ(-1, gSetItemOption.GetSetOption(4)->TierOptionIndex[0][0]); // not in the file
    EXPECT_EQ(nullptr, gSetItemOption.GetSetOption(512));
}

TEST_F(SetItemTest, Queries)
{
    EXPECT_EQ(1, gSetItemOption.GetOptionTableIndex(kBlade, 1));
    EXPECT_EQ(2, gSetItemOption.GetOptionTableIndex(kBlade, 2));
    EXPECT_EQ(3, gSetItemOption.GetOptionTableIndex(kBlade, 16));
    EXPECT_EQ(-1, gSetItemOption.GetOptionTableIndex(kArmour, 1)); // a -1 tier
    EXPECT_EQ(-1, gSetItemOption.GetOptionTableIndex(kBlade, 3));
    EXPECT_TRUE(RingHas("GetOptionTableIndex setoption Check error: (itemnum:1)"));
    EXPECT_EQ(-1, gSetItemOption.GetOptionTableIndex(kShield, 1));

    EXPECT_STREQ("Third", gSetItemOption.GetSetOptionName(kBlade, 3));
    EXPECT_STREQ("First", gSetItemOption.GetSetOptionName(kBlade, 1));
    EXPECT_STREQ("", gSetItemOption.GetSetOptionName(kBlade, 4)); // TierIV 0: not loaded
    EXPECT_STREQ("", gSetItemOption.GetSetOptionName(kBlade, 5));
    EXPECT_STREQ("", gSetItemOption.GetSetOptionName(kArmour, 1));
    EXPECT_TRUE(RingHas("GetSetOptionName Check error: (itemnum:-1)"));

    EXPECT_EQ(1, gSetItemOption.GetMaxOptionCount(1, 1, 0));
    EXPECT_EQ(0, gSetItemOption.GetMaxOptionCount(1, 3, 1)); // flag 3: class stage 2 only
    EXPECT_EQ(1, gSetItemOption.GetMaxOptionCount(1, 3, 2));
    EXPECT_EQ(0, gSetItemOption.GetMaxOptionCount(1, 0, 0));
    EXPECT_EQ(0, gSetItemOption.GetMaxOptionCount(1, 8, 0));
    EXPECT_EQ(0, gSetItemOption.GetMaxOptionCount(600, 1, 0));
    EXPECT_TRUE(RingHas("GetMaxOptionCount Check error: (itemnum:600)"));

    EXPECT_EQ(1, gSetItemOption.MakeSetOption(kArmour, 1));
    EXPECT_EQ(2, gSetItemOption.MakeSetOption(kArmour, 2));
    EXPECT_EQ(0, gSetItemOption.MakeSetOption(kArmour, 3));
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(gSetItemOption.MakeSetOption(kBlade, 9)); // equal mix levels: a coin
    EXPECT_EQ((std::set<int>{1, 2}), seen);
}

TEST_F(SetItemTest, NewSetOptionBytes)
{
    for (int i = 0; i < 200; ++i)
    {
        const int none = gSetItemOption.GenSetType(ItemCode(0, 2)); // four tiers of 0: a bonus bit only
        EXPECT_TRUE(none == SET_BONUS_LEVEL_1 || none == SET_BONUS_LEVEL_2) << none;
        const int blade = gSetItemOption.GenSetType(kBlade);
        const int tier = blade & ~(SET_BONUS_LEVEL_1 | SET_BONUS_LEVEL_2);
        EXPECT_TRUE(tier == SET_TIER_I || tier == SET_TIER_II || tier == SET_TIER_III) << blade;
        const int armour = gSetItemOption.GenSetType(kArmour); // the -1 tier counts
        EXPECT_NE(0, armour & (SET_TIER_I | SET_TIER_II)) << armour;
        const int byRate = gSetItemOption.GenSetTypeByRate(kArmour, 1000000, 0); // every draw at or below rate 1
        EXPECT_EQ(SET_BONUS_LEVEL_1, byRate & (SET_BONUS_LEVEL_1 | SET_BONUS_LEVEL_2)) << byRate;
    }
    EXPECT_EQ(0, gSetItemOption.GenSetType(kShield));
    EXPECT_EQ(0, gSetItemOption.GenSetType(16384));
    EXPECT_TRUE(RingHas("GenSetType Check error: (itemnum:16384)"));
    int level2 = 0;
    for (int i = 0; i < 200; ++i)
        level2 += (gSetItemOption.GenSetTypeByRate(kBlade, 0, 1000000) & SET_BONUS_LEVEL_2) != 0 ? 1 : 0;
    EXPECT_GT(level2, 190);
}

TEST_F(SetItemTest, RandomSetItemsAndBoundedDraws)
{
    for (int i = 0; i < 100; ++i)
    {
        const int code = gSetItemOption.GenSetTypeByOptionIndex(0);
        EXPECT_TRUE(code == kBlade || code == ItemCode(0, 2)) << code;
    }
    EXPECT_EQ(0, gSetItemOption.GenSetTypeByOptionIndex(32));
    EXPECT_TRUE(RingHas("GenSetTypeByOptionIndex Check error: (iCat:32)"));
    EXPECT_EQ(0, gSetItemOption.GenSetTypeByOptionIndex(9));
    EXPECT_TRUE(RingHas("GenSetTypeByOptionIndex Check error: (iCat:9) - No Set Item found"));

    // Category 7 keeps its weight without a set item: its draws end with no item instead of looping.
    int armour = 0;
    int none = 0;
    for (int i = 0; i < 200; ++i)
    {
        const int code = gSetItemOption.GetRandomSetItemCode();
        if (code == kArmour)
            ++armour;
        else if (code == 0)
            ++none;
        else
            ADD_FAILURE() << code;
    }
    EXPECT_GT(armour, 0);
    EXPECT_GT(none, 0);
    EXPECT_TRUE(RingHas("[SetItem] No set item could be drawn in category 7"));
}
}
