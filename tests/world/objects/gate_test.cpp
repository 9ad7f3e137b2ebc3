// The gate table: its file, the destination pick, the level rule and the area a client gate is used from.
#include "gate_fixture.h"

#include "platform/crt_random.h"

#include <gtest/gtest.h>

namespace
{
// One destination pick with its outputs; the map starts as the caller's current map.
struct Pick
{
    explicit Pick(int gate, uint16_t currentMap = 0) : map(currentMap)
    {
        resolved = CGate::PickGateDestination(gate, x, y, map, dir, level);
    }
    int resolved = -1;
    int16_t x = 1;
    int16_t y = 1;
    uint16_t map = 0;
    uint8_t dir = 0;
    int16_t level = 0;
};
} // namespace

TEST_F(GateTest, TheFileFillsEntriesByIndexInDecimalOrHexAndLaterEntriesWin)
{
    LoadGates(Gate(5, 1, 10, 20, 14, 24, 0, 3, 40) +
              "<Gate Index=\"0x10\" MapNumber=\"0x2\" StartX=\"7\" StartY=\"8\" EndX=\"7\" EndY=\"8\" />" +
              Gate(5, 2, 30, 30, 30, 30, 0, 6, 9));
    EXPECT_TRUE(Logged("Gate information data load complete."));
    const GATE_DATA& five = CGate::Entry(5);
    EXPECT_EQ(five.Index, 5);
    EXPECT_EQ(five.MapNumber, 2) << "the later element with the same index overwrites";
    EXPECT_EQ(five.Direction, 6);
    EXPECT_EQ(five.MinLevel, 9);
    const GATE_DATA& sixteen = CGate::Entry(16);
    EXPECT_EQ(sixteen.Index, 16);
    EXPECT_EQ(sixteen.MapNumber, 2);
    EXPECT_EQ(sixteen.Target, 0) << "a missing attribute reads 0";
}

TEST_F(GateTest, NumbersOutsideTheTableAreLoggedAndNeverWritten)
{
    LoadGates(Gate(1024, 1, 1, 1, 2, 2) + Gate(-1, 1, 1, 1, 2, 2) + Gate(1023, 3, 5, 5, 5, 5));
    EXPECT_EQ(LoggedCount("lies outside 0-1023 and is ignored"), 2);
    EXPECT_EQ(CGate::Entry(1023).Index, 1023);
    EXPECT_EQ(CGate::Entry(1024).Index, -1) << "no entry past the table";
}

TEST_F(GateTest, ValidityByNumberWithTheSpecifiedLines)
{
    LoadGates(Gate(1023, 1, 1, 1, 2, 2) + Gate(3, 1, 1, 1, 2, 2));
    const struct
    {
        int gate;
        int valid;
        const char* line;
    } cases[] = {
        {3, 1, nullptr},
        {1023, 1, nullptr},
        {1024, 0, "Gate information exceeds  1024 (Gate 69)"},
        {4, 0, "Gate information error: -1 (Gate 75)"},
        {-5, 0, "Gate information exceeds  -5 (Gate 69)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CGate::IsValidGateNumber(c.gate), c.valid) << c.gate;
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line)) << c.line;
        }
    }
}

TEST_F(GateTest, AReloadUndefinesMissingGatesButKeepsTheirGeometry)
{
    LoadGates(Gate(7, 2, 40, 41, 42, 43, 0, 4, 30));
    LoadGates(Gate(8, 1, 1, 1, 1, 1));
    const GATE_DATA& seven = CGate::Entry(7);
    EXPECT_EQ(seven.Index, -1);
    EXPECT_EQ(seven.MinLevel, 0);
    EXPECT_EQ(seven.MapNumber, 2);
    EXPECT_EQ(seven.StartX, 40);
    EXPECT_EQ(CGate::IsValidGateNumber(7), 0);
}

TEST_F(GateTest, AMissingOrBrokenFileEndsTheProcessWithTheRenameBoxAndKeepsTheTable)
{
    LoadGates(Gate(2, 1, 5, 5, 5, 5));
    for (const std::string& path : {dir_.File("none.xml"), dir_.Write("bad.xml", "<GateSettings><Gate")})
    {
        exitCode_.reset();
        gGateC.Load(path.c_str());
        EXPECT_EQ(exitCode_, 1) << path;
        EXPECT_TRUE(Logged(path + " file not found - Please rename")) << path;
        EXPECT_TRUE(Logged("Zolt_GateSettings.xml"));
        EXPECT_EQ(CGate::IsValidGateNumber(2), 1) << "the table as it was";
    }
}

TEST_F(GateTest, TheDestinationFollowsTheTargetOneStepAndDrawsBelowTheEnd)
{
    LoadGates(Gate(1, 0, 100, 100, 101, 101, 5, 2, 0) + Gate(5, 2, 10, 20, 14, 24, 6, 3, 40) +
              Gate(6, 3, 0, 0, 0, 0) + Gate(9, 1, 33, 44, 33, 44, 0, 7, 0));
    for (int draw = 0; draw < 50; ++draw)
    {
        const Pick pick(1);
        ASSERT_EQ(pick.resolved, 5);
        EXPECT_EQ(pick.map, 2) << "gate 5's map, not its own target's";
        EXPECT_EQ(pick.dir, 3);
        EXPECT_EQ(pick.level, 40);
        EXPECT_TRUE(pick.x >= 10 && pick.x < 14 && pick.y >= 20 && pick.y < 24) << pick.x << "," << pick.y;
    }
    const Pick itself(9);
    EXPECT_EQ(itself.resolved, 9) << "target 0: the gate itself";
    EXPECT_EQ(std::make_pair(itself.x, itself.y), std::make_pair(int16_t{33}, int16_t{44}));
    const Pick aboveTheMaps(9, 117);
    EXPECT_EQ(aboveTheMaps.resolved, -1) << "a current map above 116";
    EXPECT_EQ(aboveTheMaps.x, 1) << "nothing changes";
}

TEST_F(GateTest, BlockedCellsAreRedrawnTenTimesThenTheLastDrawStands)
{
    // Every cell of the rectangle but one is a wall: the free one is found within ten draws or the last one kept.
    ASSERT_TRUE(TerrainFile().Fill(50, 50, 51, 51, MAP_ATTR_WALL).LoadInto(MapC[1], dir_, 1, "walls.att"));
    LoadGates(Gate(4, 1, 50, 50, 52, 52));
    platform::srand(7);
    int free = 0;
    for (int round = 0; round < 20; ++round)
    {
        const Pick pick(4, 1);
        ASSERT_EQ(pick.resolved, 4);
        EXPECT_TRUE(pick.x >= 50 && pick.x <= 51 && pick.y >= 50 && pick.y <= 51);
        free += (MapC[1].GetCellAttribute(pick.x, pick.y) & MAP_ATTR_WALL) == 0 ? 1 : 0;
    }
    EXPECT_EQ(free, 0) << "the rectangle's end is never drawn, so only walls remain";
}

TEST_F(GateTest, TheLevelRuleTakesTwoThirdsForFourClassesExceptAtGate273)
{
    LoadGates(Gate(30, 0, 10, 10, 12, 12, 0, 0, 400) + Gate(273, 0, 10, 10, 12, 12, 0, 0, 400));
    OBJECT_DATA& u = User(kFirstUser, "hero", 0, 11, 11);
    const struct
    {
        int cls;
        int level;
        int master;
        int gate;
        int passes;
    } cases[] = {
        {3, 300, 0, 30, 1}, {3, 265, 0, 30, 0}, {3, 265, 1, 30, 1}, {3, 300, 0, 273, 0},
        {1, 300, 0, 30, 0}, {1, 390, 10, 30, 1}, {7, 266, 0, 30, 1}, {5, 399, 0, 30, 0},
    };
    for (const auto& c : cases)
    {
        u.Class = static_cast<uint16_t>(c.cls);
        u.Level = static_cast<int16_t>(c.level);
        u.mLevel = static_cast<int16_t>(c.master);
        EXPECT_EQ(CGate::CheckGateLevel(kFirstUser, c.gate), c.passes) << c.cls << " " << c.level << " " << c.gate;
    }
}

TEST_F(GateTest, TheGateAreaIsItsRectangleWidenedByFiveOnItsOwnMap)
{
    LoadGates(Gate(1, 0, 100, 100, 102, 103, 2) + Gate(2, 1, 10, 10, 10, 10));
    OBJECT_DATA& u = User(kFirstUser, "hero", 0, 95, 98);
    u.Level = 1;
    const struct
    {
        int map;
        int x;
        int y;
        int inside;
    } cases[] = {{0, 95, 95, 1}, {0, 94, 100, 0}, {0, 107, 108, 1}, {0, 108, 100, 0}, {0, 100, 109, 0},
                 {1, 100, 100, 0}};
    for (const auto& c : cases)
    {
        Place(u, c.map, c.x, c.y);
        EXPECT_EQ(CGate::IsInGateArea(kFirstUser, 1), c.inside) << c.map << " " << c.x << "," << c.y;
    }
    Place(u, 0, 101, 101);
    EXPECT_EQ(CGate::IsInGateArea(kFirstUser, 3), 0) << "an undefined gate";
}
