// The experience rates of the experience-rate file.
#include "combat_fixture.h"
#include "support/temp_dir.h"
#include "world/objects/exp_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string File(int calcType, const std::string& staticAttributes, const std::string& ranges,
                 const char* debug = "0")
{
    return "<?xml version=\"1.0\"?>\n<ExpSystem CalcType=\"" + std::to_string(calcType) + "\" DebugMode=\"" + debug +
           "\">\n  <StaticExp " + staticAttributes + "/>\n  <DynamicExpRangeList>\n" + ranges +
           "  </DynamicExpRangeList>\n</ExpSystem>\n";
}

const char* kRanges = R"(    <Range MinReset="0" MaxReset="0" MinLevel="1" MaxLevel="100" NormalExp="3" MasterExp="7"/>
    <Range MinReset="0" MaxReset="5" MinLevel="50" MaxLevel="200" NormalExp="9" MasterExp="9"/>
)";

struct MultiplierCase
{
    int CalcType;
    int Level;
    int Resets;
    bool Master;
    float Want;
};

TEST(ExpManager, MultiplierByCalculationType)
{
    const MultiplierCase cases[] = {
        {0, 100, 0, false, 2.0f},  // Normal + Event; ranges not consulted
        {0, 100, 0, true, 2.5f},   // Master + Event
        {1, 100, 0, false, 5.0f},  // range 3 + Normal 1.5 + Event 0.5
        {1, 300, 0, false, 2.0f},  // no range: S + Event
        {2, 100, 0, false, 6.0f},  // 3 x (Event + Normal)
        {2, 100, 0, true, 17.5f},  // 7 x (Event + Master)
        {2, 101, 0, false, 18.0f}, // the second range: 9 x 2
        {2, 101, 6, false, 0.0f},  // no range
        {3, 100, 0, false, 3.0f},  // the range alone
        {3, 300, 0, false, 0.0f},
    };
    TempDir dir;
    for (const MultiplierCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.CalcType << " level " << c.Level << " resets " << c.Resets);
        CExpManager exp;
        const std::string rates = "Normal=\"1.5\" Master=\"2\" Event=\"0.5\"";
        exp.LoadScript(dir.Write("ExpSystem.xml", File(c.CalcType, rates, kRanges)));
        EXPECT_FLOAT_EQ(c.Want, exp.GetExpMultiplier(c.Level, c.Resets, c.Master));
    }
}

TEST(ExpManager, FirstMatchingRangeWinsAndBoundsAreInclusive)
{
    TempDir dir;
    CExpManager exp;
    exp.LoadScript(dir.Write("ExpSystem.xml", File(3, "Normal=\"1\"", kRanges)));
    ASSERT_EQ(2u, exp.Ranges.size());
    EXPECT_FLOAT_EQ(3.0f, exp.GetExpMultiplier(50, 0, false));  // both match: the first one
    EXPECT_FLOAT_EQ(3.0f, exp.GetExpMultiplier(1, 0, false));
    EXPECT_FLOAT_EQ(9.0f, exp.GetExpMultiplier(200, 5, false));
    EXPECT_FLOAT_EQ(0.0f, exp.GetExpMultiplier(0, 0, false));
}

TEST(ExpManager, RatesAndVipTiers)
{
    TempDir dir;
    CExpManager exp;
    exp.LoadScript(dir.Write("ExpSystem.xml",
                             File(0, "Normal=\"1\" Master=\"1\" Quest=\"2.5\" VipBronze=\"1\" VipSilver=\"2\" "
                                     "VipGold=\"3\" VipPlatinum=\"4.5\"",
                                  "")));
    EXPECT_FLOAT_EQ(2.5f, exp.Quest);
    EXPECT_FLOAT_EQ(0.0f, exp.GetVipRate(0)); // no VIP
    EXPECT_FLOAT_EQ(1.0f, exp.GetVipRate(1));
    EXPECT_FLOAT_EQ(2.0f, exp.GetVipRate(2));
    EXPECT_FLOAT_EQ(3.0f, exp.GetVipRate(3));
    EXPECT_FLOAT_EQ(4.5f, exp.GetVipRate(4));
    EXPECT_FLOAT_EQ(0.0f, exp.GetVipRate(5));
    // What the awards add for a gold user on top of the multiplier.
    EXPECT_FLOAT_EQ(4.0f, exp.GetExpMultiplier(10, 0, false) + exp.GetVipRate(3));
}

TEST(ExpManager, MissingAttributesReadZeroAndMissingRootZeroesEveryRate)
{
    TempDir dir;
    CExpManager exp;
    EXPECT_FLOAT_EQ(1.0f, exp.GetExpMultiplier(10, 0, false)); // before any load
    exp.LoadScript(dir.Write("ExpSystem.xml", File(0, "Master=\"2\"", "")));
    EXPECT_FLOAT_EQ(0.0f, exp.Normal); // not 1.0
    EXPECT_FLOAT_EQ(2.0f, exp.GetExpMultiplier(10, 0, true));
    exp.LoadScript(dir.Write("Other.xml", "<Rates/>"));
    EXPECT_FLOAT_EQ(0.0f, exp.GetExpMultiplier(10, 0, true));
    EXPECT_EQ(0, exp.CalcType);
}

TEST(ExpManager, FileThatDoesNotParseKeepsEveryRate)
{
    TempDir dir;
    CExpManager exp;
    exp.LoadScript(dir.Write("ExpSystem.xml", File(1, "Normal=\"4\"", kRanges)));
    exp.LoadScript(dir.Write("Broken.xml", "<ExpSystem CalcType=\"0\"><StaticExp Normal=\"9\""));
    exp.LoadScript(dir.File("Missing.xml"));
    EXPECT_EQ(1, exp.CalcType);
    EXPECT_FLOAT_EQ(4.0f, exp.Normal);
    EXPECT_EQ(2u, exp.Ranges.size());
}

TEST(ExpManager, DebugModeByFirstCharacter)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"true", true}, {"Yes", true}, {"y", true},
                                                  {"T", true}, {"on", false}, {"0", false}, {"no", false}};
    TempDir dir;
    for (const auto& [text, want] : cases)
    {
        SCOPED_TRACE(text);
        CExpManager exp;
        exp.LoadScript(dir.Write("ExpSystem.xml", File(0, "Normal=\"1\"", "", text)));
        EXPECT_EQ(want, exp.DebugMode);
    }
}

TEST(ExpManager, SampleFileLoads)
{
    CExpManager exp;
    exp.LoadScript(combattest::SampleData("Character/ExpSystem.xml"));
    EXPECT_GT(exp.GetExpMultiplier(1, 0, false), 0.0f);
    EXPECT_GT(exp.GetExpMultiplier(400, 0, true), 0.0f);
    EXPECT_FALSE(exp.Ranges.empty());
}
}
