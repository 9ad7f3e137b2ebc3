#include "terrain_fixture.h"
#include "world/objects/map.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct PathFinderTest : ::testing::Test
{
    TempDir dir;
    MapClass map;

    void Load(const TerrainFile& file, int mapNumber = 0) { ASSERT_TRUE(file.LoadInto(map, dir, mapNumber)); }

    // Every step goes to a neighbour; every point but the start lies on a cell the search may enter.
    void ExpectWalkable(const PathRecord& path, bool allowJumpAtEnd = false)
    {
        ASSERT_GE(path.Count, 2);
        EXPECT_EQ(path.Current, 0);
        for (int i = 1; i < path.Count; ++i)
        {
            const int dx = std::abs(path.X[i] - path.X[i - 1]);
            const int dy = std::abs(path.Y[i] - path.Y[i - 1]);
            const bool last = i == path.Count - 1;
            if (!(allowJumpAtEnd && last))
            {
                EXPECT_TRUE(dx <= 1 && dy <= 1 && dx + dy > 0) << "step " << i;
            }
            EXPECT_EQ(map.GetCellAttribute(path.X[i], path.Y[i]) & (MAP_ATTR_WALL | MAP_ATTR_OCCUPIED), 0)
                << "point " << i;
        }
    }
};
} // namespace

TEST_F(PathFinderTest, StraightFreeLine)
{
    Load(TerrainFile());
    PathRecord path;
    ASSERT_EQ(map.FindMovePath(100, 100, 105, 100, path), 1);
    ASSERT_EQ(path.Count, 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(path.X[i], 100 + i);
        EXPECT_EQ(path.Y[i], 100);
    }
}

TEST_F(PathFinderTest, StartEqualToTargetIsNoPath)
{
    Load(TerrainFile());
    PathRecord path;
    EXPECT_EQ(map.FindMovePath(50, 50, 50, 50, path), 0);
    EXPECT_EQ(map.FindHerdMovePath(50, 50, 50, 50, path), 0);
    EXPECT_EQ(map.FindStrictMovePath(50, 50, 50, 50, path), 0);
}

TEST_F(PathFinderTest, FarTargetsMeetThePointLimit)
{
    Load(TerrainFile());
    PathRecord path;
    EXPECT_EQ(map.FindMovePath(100, 100, 120, 100, path), 0) << "the basic search fails at 15 points";

    for (auto find : {&MapClass::FindStrictMovePath, &MapClass::FindHerdMovePath})
    {
        PathRecord kept;
        ASSERT_EQ((map.*find)(100, 100, 120, 100, kept), 1);
        EXPECT_EQ(kept.Count, 14);
        EXPECT_EQ(kept.X[13], 114) << "the reached cell takes the place of the 14th point";
        EXPECT_EQ(kept.X[12], 112);
        ExpectWalkable(kept, true);
    }

    PathRecord within;
    ASSERT_EQ(map.FindMovePath(100, 100, 113, 100, within), 1);
    EXPECT_EQ(within.Count, 14);
}

TEST_F(PathFinderTest, ShortWalkMaps)
{
    PathRecord path;
    Load(TerrainFile(), 70);
    ASSERT_EQ(map.FindMovePath(100, 100, 120, 100, path), 1);
    EXPECT_EQ(path.Count, 9);
    EXPECT_EQ(path.X[8], 108);

    MapClass herdMap;
    ASSERT_TRUE(TerrainFile().LoadInto(herdMap, dir, 85, "h.att"));
    ASSERT_EQ(herdMap.FindHerdMovePath(100, 100, 120, 100, path), 1);
    EXPECT_EQ(path.Count, 7);
}

TEST_F(PathFinderTest, WallWithAGap)
{
    // A wall across the way with one gap above the straight line: the walker slides north along it.
    TerrainFile file;
    file.Fill(110, 90, 110, 110, MAP_ATTR_WALL).Set(110, 97, 0);
    Load(file);
    PathRecord path;
    ASSERT_EQ(map.FindMovePath(105, 100, 114, 100, path), 1);
    ExpectWalkable(path);
    EXPECT_EQ(path.X[path.Count - 1], 114);
    EXPECT_EQ(path.Y[path.Count - 1], 100);
    bool throughGap = false;
    for (int i = 0; i < path.Count; ++i)
        throughGap = throughGap || (path.X[i] == 110 && path.Y[i] == 97);
    EXPECT_TRUE(throughGap);
}

TEST_F(PathFinderTest, APocketFacingAwayFromTheTargetHasNoPath)
{
    // The walker stands in a pocket open only to the west, away from its target in the east:
    //   #####
    //   ...S#   target 5 cells east of S
    //   #####
    TerrainFile file;
    file.Fill(100, 99, 104, 99, MAP_ATTR_WALL)
        .Fill(100, 101, 104, 101, MAP_ATTR_WALL)
        .Fill(104, 99, 104, 101, MAP_ATTR_WALL);
    Load(file);
    PathRecord path;
    path.Count = 77;
    EXPECT_EQ(map.FindMovePath(103, 100, 108, 100, path), 0);
    EXPECT_EQ(map.FindHerdMovePath(103, 100, 108, 100, path), 0);
    EXPECT_EQ(path.Count, 77) << "a failed search leaves the record alone";
    // The strict search only considers free cells, so it turns west out of the pocket.
    ASSERT_EQ(map.FindStrictMovePath(103, 100, 108, 100, path), 1);
    ExpectWalkable(path, true);
}

TEST_F(PathFinderTest, AnUnreachableTargetGivesTheWalkUpToTheWall)
{
    // Stepping back gives up after ten tries; the walk without it stops in front of the box.
    TerrainFile file;
    file.Fill(118, 96, 124, 104, MAP_ATTR_WALL).Set(121, 100, 0);
    Load(file);
    PathRecord path;
    ASSERT_EQ(map.FindMovePath(112, 100, 121, 100, path), 1);
    ExpectWalkable(path);
    EXPECT_EQ(path.Count, 6);
    EXPECT_EQ(path.X[5], 117);
    EXPECT_EQ(path.Y[5], 100);
}

// A one-cell corridor from (10,10) to (14,10) whose three middle cells carry one attribute.
TEST_F(PathFinderTest, WhichCellsEachSearchEnters)
{
    struct Case
    {
        const char* name;
        uint8_t middle;
        int mapNumber;
        int basic, herd, strict;
    };
    const Case cases[] = {
        {"free", 0, 1, 1, 1, 1},
        {"safe zone", MAP_ATTR_SAFE, 1, 1, 0, 0},
        {"occupied", MAP_ATTR_OCCUPIED, 1, 0, 0, 0},
        {"void", MAP_ATTR_VOID, 1, 0, 0, 0},
        {"occupied on map 85", MAP_ATTR_OCCUPIED, 85, 0, 1, 0},
        {"void on map 85", MAP_ATTR_VOID, 85, 0, 1, 0},
        {"safe zone on map 85", MAP_ATTR_SAFE, 85, 1, 0, 0},
        {"wall on map 85", MAP_ATTR_WALL, 85, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainFile file;
        file.Fill(8, 8, 16, 12, MAP_ATTR_WALL).Fill(10, 10, 14, 10, 0).Fill(11, 10, 13, 10, c.middle);
        MapClass corridor;
        ASSERT_TRUE(file.LoadInto(corridor, dir, c.mapNumber, "c.att"));
        PathRecord path;
        EXPECT_EQ(corridor.FindMovePath(10, 10, 14, 10, path), c.basic);
        EXPECT_EQ(corridor.FindHerdMovePath(10, 10, 14, 10, path), c.herd);
        EXPECT_EQ(corridor.FindStrictMovePath(10, 10, 14, 10, path), c.strict);
    }
}

TEST_F(PathFinderTest, StartOutsideTheGridFindsNothing)
{
    Load(TerrainFile());
    PathRecord path;
    EXPECT_EQ(map.FindMovePath(-1, 5, 3, 5, path), 0);
    EXPECT_EQ(map.FindMovePath(300, 5, 250, 5, path), 0);
}
