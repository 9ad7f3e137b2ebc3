#include "platform/console.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "terrain_fixture.h"
#include "world/objects/map.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct MapTerrainTest : ::testing::Test
{
    TempDir dir;
    MapClass map;

    void Load(const TerrainFile& file, const std::string& name = "t.att")
    {
        const std::string path = dir.Write(name, file.bytes);
        ASSERT_EQ(map.LoadTerrain(path.c_str()), 1);
    }
};
} // namespace

TEST_F(MapTerrainTest, CellsOutsideTheGridReadAsWall)
{
    Load(TerrainFile(255, 255).Set(254, 254, MAP_ATTR_SAFE).Set(255, 10, 0).Set(10, 255, 0));
    EXPECT_EQ(map.Width(), 255);
    EXPECT_EQ(map.Height(), 255);
    const struct
    {
        int x, y;
        uint8_t expected;
    } cases[] = {
        {254, 254, MAP_ATTR_SAFE},
        {255, 10, MAP_ATTR_WALL},
        {10, 255, MAP_ATTR_WALL},
        {-1, 0, MAP_ATTR_WALL},
        {0, 256, MAP_ATTR_WALL},
        {0, -1, MAP_ATTR_WALL},
        {10, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.GetCellAttribute(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(MapTerrainTest, StandableCells)
{
    Load(TerrainFile(200, 100)
             .Set(5, 5, MAP_ATTR_SAFE)
             .Set(6, 5, MAP_ATTR_OCCUPIED)
             .Set(7, 5, MAP_ATTR_WALL)
             .Set(8, 5, MAP_ATTR_VOID)
             .Set(9, 5, 0x10));
    const struct
    {
        int x, y, expected;
    } cases[] = {
        {5, 5, 1}, {6, 5, 0}, {7, 5, 0},    {8, 5, 0},   {9, 5, 1}, // bits above 8 do not block
        {0, 5, 0}, {5, 0, 0}, {199, 99, 1}, {200, 5, 0}, {5, 100, 0}, {-3, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.IsStandableCell(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(MapTerrainTest, OccupiedFlagKeepsTheOtherBitsAndStaysInsideTheGrid)
{
    Load(TerrainFile(100, 100).Set(3, 4, MAP_ATTR_SAFE));
    map.SetOccupiedFlag(3, 4);
    EXPECT_EQ(map.GetCellAttribute(3, 4), MAP_ATTR_SAFE | MAP_ATTR_OCCUPIED);
    EXPECT_EQ(map.IsStandableCell(3, 4), 0);
    map.ClearOccupiedFlag(3, 4);
    EXPECT_EQ(map.GetCellAttribute(3, 4), MAP_ATTR_SAFE);
    // Cells past the header's size are outside: nothing is written there.
    map.SetOccupiedFlag(100, 4);
    map.SetOccupiedFlag(-1, 4);
    EXPECT_EQ(map.Grid()[4 * 256 + 100], 0);
}

TEST_F(MapTerrainTest, AShortFileLeavesTheMissingCellsOpenAndAMissingFileChangesNothing)
{
    TerrainFile file(50, 50);
    file.Set(1, 0, MAP_ATTR_WALL);
    file.bytes.resize(MAP_TERRAIN_HEADER + 10);
    Load(file);
    EXPECT_EQ(map.GetCellAttribute(1, 0), MAP_ATTR_WALL);
    EXPECT_EQ(map.GetCellAttribute(20, 20), 0);

    EXPECT_EQ(map.LoadTerrain(dir.File("missing.att").c_str()), 0);
    EXPECT_EQ(map.Width(), 50);
    EXPECT_EQ(map.GetCellAttribute(1, 0), MAP_ATTR_WALL);
}

TEST_F(MapTerrainTest, AMapWithoutTerrainIsAllWall)
{
    EXPECT_FALSE(map.HasTerrain());
    EXPECT_EQ(map.GetCellAttribute(10, 10), MAP_ATTR_WALL);
    EXPECT_EQ(map.IsStandableCell(10, 10), 0);
    EXPECT_EQ(map.HasClearLine(1, 1, 5, 5), 0);
    EXPECT_EQ(map.CheckMoveLine(1, 1, 5, 5), MAP_ATTR_WALL);
    int16_t x = 7, y = 8;
    map.GetRandomNearbyCell(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    PathRecord path;
    EXPECT_EQ(map.FindMovePath(1, 1, 3, 3, path), 0);
}

TEST_F(MapTerrainTest, LineWalks)
{
    // (0,0) to (3,1) visits (0,0), (1,0), (2,1), (3,1): a wall at (2,0) is off the line, one at (2,1) on it.
    Load(TerrainFile().Set(2, 0, MAP_ATTR_WALL));
    EXPECT_EQ(map.HasClearLine(0, 0, 3, 1), 1);
    MapClass other;
    const std::string path = dir.Write("b.att", TerrainFile().Set(2, 1, MAP_ATTR_WALL).bytes);
    other.LoadTerrain(path.c_str());
    EXPECT_EQ(other.HasClearLine(0, 0, 3, 1), 0);
    EXPECT_EQ(other.HasClearLine(3, 1, 0, 0), 0);
}

TEST_F(MapTerrainTest, LineTestsOfEndsAndOccupiedCells)
{
    Load(TerrainFile()
             .Set(10, 10, MAP_ATTR_WALL)
             .Set(20, 20, MAP_ATTR_OCCUPIED)
             .Set(25, 20, MAP_ATTR_OCCUPIED | MAP_ATTR_WALL)
             .Set(30, 30, MAP_ATTR_SAFE | MAP_ATTR_VOID));
    const struct
    {
        int x1, y1, x2, y2, clear, move;
    } cases[] = {
        {10, 10, 10, 10, 0, 4},                         // a wall on the start cell fails the line
        {11, 11, 11, 11, 1, 1},                         // a cell to itself tests that one cell
        {5, 10, 15, 10, 0, 4},  {20, 20, 22, 24, 1, 2}, // the start cell itself occupied
        {15, 20, 30, 20, 0, 2},                         // the first occupied cell comes before the wall
        {25, 20, 25, 25, 0, 2},                         // occupied is tested before wall on one cell
        {28, 30, 32, 30, 1, 1},                         // safe zone and void do not stop a line
        {40, 40, 40, 60, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_EQ(map.HasClearLine(c.x1, c.y1, c.x2, c.y2), c.clear);
        EXPECT_EQ(map.CheckMoveLine(c.x1, c.y1, c.x2, c.y2), c.move);
    }
}

TEST_F(MapTerrainTest, RandomTownAndRegenCellsComeFromTheirRectanglesAndAvoidWallAndVoid)
{
    // Of rectangle 0 (130,116)-(151,137) only row 120 (safe) and cell (145,130) (occupied) are usable.
    TerrainFile file;
    file.Fill(0, 0, 254, 254, MAP_ATTR_WALL).Fill(130, 116, 140, 137, MAP_ATTR_VOID);
    file.Fill(130, 120, 150, 120, MAP_ATTR_SAFE).Set(145, 130, MAP_ATTR_OCCUPIED);
    file.Fill(174, 101, 186, 124, 0); // map 3's rectangle is open
    Load(file);
    platform::srand(3);
    int found = 0;
    for (int i = 0; i < 40; ++i)
    {
        int16_t x = 0, y = 0;
        map.GetRandomTownCell(x, y);
        const bool usable = (y == 120 && x >= 130 && x <= 150) || (x == 145 && y == 130);
        found += usable ? 1 : 0;
        EXPECT_TRUE(usable || (x == 0 && y == 0)) << x << "," << y;
    }
    EXPECT_GT(found, 30);
    struct
    {
        int map;
        int left, top, right, bottom;
    } regen[] = {{3, 174, 101, 186, 124}, {5, 130, 116, 150, 136}};
    for (const auto& r : regen)
    {
        int16_t x = -1, y = -1;
        for (int i = 0; i < 20 && x < 0; ++i)
            map.GetRegenCell(r.map, x, y);
        ASSERT_GE(x, 0) << "map " << r.map;
        EXPECT_TRUE(x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) << r.map << ": " << x << "," << y;
        EXPECT_EQ(map.GetCellAttribute(x, y) & MAP_ATTR_BLOCKED, 0);
    }
}

TEST_F(MapTerrainTest, NoFreeCellLeavesTheCellAndLogs)
{
    std::vector<std::string> lines;
    std::mutex m;
    platform::SetConsoleSink(
        [&](COLORREF, std::string_view text)
        {
            std::lock_guard lock(m);
            lines.emplace_back(text);
        });
    TerrainFile file;
    Load(file.Fill(0, 0, 254, 254, MAP_ATTR_WALL));
    int16_t x = 9, y = 9;
    map.GetRandomTownCell(x, y);
    map.GetRegenCell(41, x, y); // maps 41 and 42 have an empty rectangle
    map.GetRandomNearbyCell(x, y);
    platform::SetConsoleSink(nullptr);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Error: Cannot find the locatin"), std::string::npos);
}

TEST_F(MapTerrainTest, NearbyCellsStayWithinTheirSquare)
{
    Load(TerrainFile());
    platform::srand(11);
    for (int i = 0; i < 200; ++i)
    {
        int16_t x = 100, y = 100;
        map.GetRandomNearbyCell(x, y);
        EXPECT_TRUE(x >= 82 && x <= 117 && y >= 82 && y <= 117) << x << "," << y;
    }
}

TEST(MapWeather, TheWeatherByteIsKindTimesSixteenPlusVariation)
{
    MapClass map;
    map.m_WeatherKind = 2;
    map.m_WeatherVariation = 7;
    EXPECT_EQ(map.WeatherByte(), 0x27);
}

TEST(MapWeather, TheWeatherChangesOnlyAfterItsPeriod)
{
    platform::SetTickCountForTest(500000);
    MapClass map;
    const uint32_t period = map.m_WeatherPeriod;
    EXPECT_GE(period, 10000u);
    EXPECT_LT(period, 20000u);
    platform::SetTickCountForTest(500000 + period);
    map.WeatherProcess();
    EXPECT_EQ(map.m_LastWeatherChange, 500000u) << "a period not yet exceeded changes nothing";
    platform::srand(5);
    for (int i = 0; i < 20; ++i)
    {
        const uint64_t now = map.m_LastWeatherChange + map.m_WeatherPeriod + 1;
        platform::SetTickCountForTest(now);
        map.WeatherProcess();
        EXPECT_EQ(map.m_LastWeatherChange, now);
        EXPECT_LE(map.m_WeatherKind, 2);
        EXPECT_LE(map.m_WeatherVariation, 9);
        EXPECT_GE(map.m_WeatherPeriod, 10000u);
        EXPECT_LT(map.m_WeatherPeriod, 20000u);
    }
    platform::SetTickCountForTest(std::nullopt);
}
