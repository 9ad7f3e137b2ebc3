// The mastery option sets: the weighted draw among an item's rows, the rows never matched, and the luck check.
#include "item_extras_fixture.h"
#include "world/items/mastery_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace itemtest;

namespace
{
constexpr int kMastery = ItemCode(0, 105); // not in the fixture list: kind A 0

int DrawOf(int r)
{
    return static_cast<int>(std::trunc(r / 32767.0 * 999999)) % 1000000;
}

class MasteryOptionsTest : public FixtureItemsSuite
{
protected:
    static void Load(const std::string& rows)
    {
        TempDir dir;
        LoadMasteryItemExtOption(dir.Write("MasteryItemExtOptionSet.xml",
                                           "<MasteryItemExtOption>" + rows + "</MasteryItemExtOption>"));
    }
};

const char* kTwoRows = R"(
  <Option ItemKindA="0" ItemCat="1" ItemIndex="105" ExOpt1="9" ExOpt2="9" ExOpt3="9" ExOpt4="9" ExOpt5="9" ExOpt6="9"
    ItemRate="1000000"/>
  <Option ItemKindA="0" ItemCat="0" ItemIndex="105" ExOpt1="1" ExOpt2="2" ExOpt3="3" ExOpt4="255" ExOpt5="255"
    ExOpt6="255" ItemRate="600000" LuckRate="0"/>
  <Option ItemKindA="0" ItemCat="0" ItemIndex="105" ExOpt1="4" ExOpt2="5" ExOpt3="6" ExOpt4="7" ExOpt5="255"
    ExOpt6="0x101" ItemRate="400000"/>)";

TEST_F(MasteryOptionsTest, TheDrawPicksARowByItsWeight)
{
    Load(kTwoRows);
    const struct
    {
        bool low;
        uint8_t first;
        uint8_t last;
    } cases[] = {{true, 1, 255}, {false, 4, 1}}; // 0x101 is kept in 8 bits
    for (const auto& c : cases)
    {
        SeedNextDraws({[&](int r) { return (DrawOf(r) < 600000) == c.low; }});
        uint8_t options[6] = {0, 0, 0, 0, 0, 0};
        EXPECT_TRUE(MasteryItemExtOptionSet(kMastery, options));
        EXPECT_EQ(options[0], c.first); // never the category-1 row, whose weight covers every draw
        EXPECT_EQ(options[5], c.last);
    }
}

TEST_F(MasteryOptionsTest, WithoutAMatchingRowTheBytesStay)
{
    Load(kTwoRows);
    uint8_t options[6] = {8, 8, 8, 8, 8, 8};
    EXPECT_TRUE(MasteryItemExtOptionSet(ItemCode(0, 73), options));
    EXPECT_EQ(options[0], 8);
    EXPECT_FALSE(MasteryItemExtOptionSet(16384, options));
}

TEST_F(MasteryOptionsTest, TheLuckCheckFollowsTheRowOfItem105)
{
    Load(kTwoRows);
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(MasteryItemExtOptionRateCheck()); // LuckRate 0
    Load(R"(<Option ItemKindA="0" ItemCat="0" ItemIndex="105" LuckRate="1000000"/>)");
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(MasteryItemExtOptionRateCheck());
    Load("");
    EXPECT_FALSE(MasteryItemExtOptionRateCheck());
}

TEST_F(MasteryOptionsTest, AFileThatDoesNotParseKeepsTheRows)
{
    Load(kTwoRows);
    TempDir dir;
    LoadMasteryItemExtOption(dir.Write("bad.xml", "<MasteryItemExtOption><Option"));
    EXPECT_EQ(MasteryOptionRows().size(), 3u);
}
} // namespace
