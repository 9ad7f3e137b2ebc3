#include "world/items/excellent_options.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <set>
#include <string>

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

std::string Row(int id, int kind, int number, int rate)
{
    return "<Option ID=\"" + std::to_string(id) + "\" ItemKindA_1=\"" + std::to_string(kind) +
           "\" ItemKindA_2=\"-1\" ItemKindA_3=\"-1\" Number=\"" + std::to_string(number) + "\" Rate=\"" +
           std::to_string(rate) + "\" Name=\"n\"/>";
}

// Kind 1: numbers 0-5 and 6-9 (ten rows); kind 2: numbers 0-2; kind 3: a rate-0 row; kind 4: two rows of one
// number; kind 5: numbers 0-5 with count rates summing to 4000.
std::string TestFile()
{
    std::string x = "<ExcellentOptions><Common>";
    int id = 0;
    for (int n = 0; n < 10; ++n)
        x += Row(id++, 1, n, 10000);
    for (int n = 0; n < 3; ++n)
        x += Row(id++, 2, n, 10000);
    x += Row(id++, 3, 0, 10000);
    x += Row(id++, 3, 1, 0);
    x += Row(id++, 4, 1, 10000);
    x += Row(id++, 4, 1, 10000);
    for (int n = 0; n < 3; ++n)
        x += Row(id++, 5, n, 10000);
    x += Row(id++, 99, 0, 10000); // row 21: past the 20 the table holds
    x += "</Common><CommonOptionEffect><Option ID=\"2\" Attack=\"7\" Life=\"3\"/><Option ID=\"25\" Attack=\"9\"/>"
         "</CommonOptionEffect><Wings>"
         "<Option ID=\"0\" ItemKindA=\"6\" ItemKindB=\"1\" Number=\"3\" Rate=\"10000\" Name=\"w\"/>"
         "<Option ID=\"1\" ItemKindA=\"6\" ItemKindB=\"2\" Number=\"4\" Rate=\"10000\" Name=\"w\"/>"
         "</Wings><OptionDropRate><Common>"
         "<Kind A=\"2\" One=\"5000\" Two=\"3000\" Three=\"2000\"/>"
         "<Kind A=\"5\" One=\"4000\"/>"
         "</Common><Wing><Kind A=\"6\" B=\"1\" One=\"10000\"/></Wing></OptionDropRate></ExcellentOptions>";
    return x;
}

class ExcellentOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { LoadExcellentOptions(dir_.Write("Items/ExcellentOptions.xml", TestFile())); }
    void TearDown() override { LoadExcellentOptions(dir_.Write("empty.xml", "<ExcellentOptions/>")); }

    static void Empty(ExtraOptionList& list) { std::fill(std::begin(list), std::end(list), EXTRA_OPTION_EMPTY); }
    TempDir dir_;
};

TEST_F(ExcellentOptionsTest, LoadingFillsRowsInFileOrder)
{
    const ExcellentOptionTables& t = GetExcellentOptionTables();
    EXPECT_EQ(1, t.Common[1].Number);
    EXPECT_EQ(5, t.Common[19].ItemKindA_1); // the 21st row of the file is not kept
    ExtraOptionList list;
    EXPECT_EQ(0, ExcellentOptionsRollCount(99, list, 1));
    EXPECT_EQ(7, t.Common[2].Effect.Attack);
    EXPECT_EQ(3, t.Common[2].Effect.Life);
    EXPECT_EQ(2u, t.CommonCountRates.size());
    EXPECT_EQ(1u, t.WingCountRates.size());
    EXPECT_EQ(4, t.Wings[1].Number);
    EXPECT_EQ(-1, t.Wings[2].ItemKindA);

    LoadExcellentOptions(dir_.Write("broken.xml", "<ExcellentOptions><Common>"));
    EXPECT_TRUE(GetExcellentOptionTables().CommonCountRates.empty());
    EXPECT_EQ(-1, GetExcellentOptionTables().Common[0].Number); // cleared before the file is read
}

TEST_F(ExcellentOptionsTest, KindWithoutCandidates)
{
    ExtraOptionList list = {1, 2, 3, 4, 5};
    EXPECT_EQ(0, ExcellentOptionsRoll(77, list));
    for (uint8_t b : list)
        EXPECT_EQ(EXTRA_OPTION_EMPTY, b);
    ExtraOptionList untouched = {1, 2, 3, 4, 5};
    EXPECT_EQ(0, ExcellentOptionsRollCount(1, untouched, 0)); // count 0 returns at once
    EXPECT_EQ(1, untouched[0]);
}

TEST_F(ExcellentOptionsTest, OptionCountFromTheCountRates)
{
    std::set<size_t> counts2;
    std::set<size_t> counts5;
    for (int i = 0; i < 400; ++i)
    {
        ExtraOptionList list;
        Empty(list);
        counts2.insert(std::bitset<6>(ExcellentOptionsRoll(2, list)).count());
        counts5.insert(std::bitset<6>(ExcellentOptionsRoll(5, list)).count());
    }
    EXPECT_EQ((std::set<size_t>{1, 2, 3}), counts2);
    EXPECT_EQ((std::set<size_t>{1, 3}), counts5); // a draw from 4000 up takes every candidate
}

TEST_F(ExcellentOptionsTest, OnlyTheFirstNineRowsAreCandidates)
{
    for (int i = 0; i < 50; ++i)
    {
        ExtraOptionList list;
        Empty(list);
        EXPECT_EQ(0x3F, ExcellentOptionsRollCount(1, list, 20)); // numbers 0-5 as bits 32 ... 1
        std::set<int> extended(std::begin(list), std::end(list));
        EXPECT_EQ((std::set<int>{6, 7, 8, EXTRA_OPTION_EMPTY}), extended);
    }
    ExtraOptionList list;
    Empty(list);
    const int mask = ExcellentOptionsRollCount(2, list, 1);
    EXPECT_TRUE(mask == 32 || mask == 16 || mask == 8) << mask; // number 0 is bit value 32
}

TEST_F(ExcellentOptionsTest, UnreachableCountsEndWithoutLooping)
{
    ExtraOptionList list;
    Empty(list);
    EXPECT_EQ(32, ExcellentOptionsRollCount(3, list, 2)); // the rate-0 row is never granted
    EXPECT_TRUE(RingHas("[ExcellentOptions] 1 more option(s) could not be granted from 2 candidates"));
    EXPECT_EQ(16, ExcellentOptionsRollCount(4, list, 2)); // two rows of one number
    EXPECT_EQ(32, ExcellentOptionsRoll(3, list));         // no count-rate entry: every candidate is asked for
}

TEST_F(ExcellentOptionsTest, WingTable)
{
    ExtraOptionList list;
    Empty(list);
    EXPECT_EQ(4, ExcellentOptionsRollSpecial(6, 1, list)); // number 3
    EXPECT_EQ(2, ExcellentOptionsRollSpecialCount(6, 2, list, 3));
    EXPECT_EQ(0, ExcellentOptionsRollSpecial(6, 3, list));
}

TEST(ExcellentOptionsSample, SampleFileLoads)
{
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    LoadExcellentOptions(std::string(source) + "/data/Data/Items/ExcellentOptions.xml");
    platform::srand(1); // the draws must not depend on what earlier tests took from the generator
    ExtraOptionList list;
    std::fill(std::begin(list), std::end(list), EXTRA_OPTION_EMPTY);
    EXPECT_NE(0, ExcellentOptionsRollCount(1, list, 2));
    EXPECT_NE(0, ExcellentOptionsRollSpecial(4, 0, list));
    TempDir dir;
    LoadExcellentOptions(dir.Write("empty.xml", "<ExcellentOptions/>"));
}
}
