// Push-back: the refusals of both pushes, the one-cell push and the push over a distance that turns back at
// obstacles, and the direction of a coordinate difference.
#include "world_objects_fixture.h"

#include "platform/crt_random.h"
#include "world/objects/push_back.h"

#include <gtest/gtest.h>

namespace
{
class PushBackTest : public WorldObjectsTest
{
protected:
    // A target at (100, 100) holding its cell, and an attacker west of it facing east.
    OBJECT_DATA& Target(int cls = 5)
    {
        OBJECT_DATA& t = Monster(1, cls, 0, 100, 100);
        MapC[0].SetOccupiedFlag(100, 100);
        t.OccupiedX = 100;
        t.OccupiedY = 100;
        return t;
    }
    OBJECT_DATA& Attacker(int x = 99, int y = 100, uint8_t dir = 3)
    {
        OBJECT_DATA& a = User(kFirstUser, "a", 0, x, y);
        a.Dir = dir;
        return a;
    }
};
} // namespace

TEST_F(PushBackTest, TheDirectionOfADifferenceGoesBySigns)
{
    const struct
    {
        int dx;
        int dy;
        int dir;
    } cases[] = {{-3, -1, 0}, {-2, 0, 7}, {-1, 9, 6}, {0, -4, 1}, {0, 0, 0}, {0, 2, 5}, {5, -5, 2}, {1, 0, 3}, {7, 1, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDirectionFromDelta(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(OppositeDirection(OppositeDirection(d)), d);
    EXPECT_EQ(OppositeDirection(3), 7);
}

TEST_F(PushBackTest, RefusalsDifferBetweenTheTwoPushes)
{
    const struct
    {
        const char* name;
        int cls;
        uint16_t type;
        int serverType;
        int8_t protect;
        int buff;
        int oneCell;
        int distance;
    } cases[] = {
        {"a plain monster", 5, OBJ_MONSTER, 0, 0, 0, 1, 1},
        {"a user just through a gate", 1, OBJ_USER, 0, 10, 0, 0, 1},
        {"a mercenary", 286, OBJ_MONSTER, 0, 0, 0, 1, 0},
        {"an event monster", 131, OBJ_MONSTER, 0, 0, 0, 0, 0},
        {"a siege NPC off the siege world", 277, OBJ_MONSTER, 0, 0, 0, 1, 1},
        {"a siege NPC on the siege world", 277, OBJ_MONSTER, 1, 0, 0, 0, 0},
        {"a guardian", 204, OBJ_MONSTER, 0, 0, 0, 0, 0},
        {"buff 146", 5, OBJ_MONSTER, 0, 0, 146, 0, 0},
    };
    for (const auto& c : cases)
    {
        for (const bool distance : {false, true})
        {
            ASSERT_TRUE(LoadOpenTerrain(MapC[0], 0)) << "no occupied bits left by the last push";
            OBJECT_DATA& t = Target(c.cls);
            t.Type = c.type;
            t.MoveProtectSeconds = c.protect;
            t.Buffs[0].BuffIndex = c.buff;
            gConfigread.ServerType = c.serverType;
            OBJECT_DATA& a = Attacker();
            Advance(400); // past the position handler's 300 ms
            const int result = distance ? gObjPushBackDistance(&t, &a, 1) : gObjPushBack(&t, &a);
            EXPECT_EQ(result, distance ? c.distance : c.oneCell) << c.name << (distance ? " (distance)" : "");
        }
    }
    gConfigread.ServerType = 0;
}

TEST_F(PushBackTest, AOneCellPushGoesAlongOrAgainstTheAttackersFacing)
{
    platform::srand(21);
    int along = 0;
    int back = 0;
    for (int i = 0; i < 300; ++i)
    {
        OBJECT_DATA& t = Target();
        OBJECT_DATA& a = Attacker();
        Advance(400);
        ASSERT_EQ(gObjPushBack(&t, &a), 1);
        along += t.X == 101 ? 1 : 0;
        back += t.X == 99 ? 1 : 0;
        EXPECT_EQ(t.Y, 100);
        EXPECT_EQ(t.OccupiedX, t.X);
        EXPECT_EQ(MapC[0].GetCellAttribute(100, 100) & MAP_ATTR_OCCUPIED, 0);
        MapC[0].ClearOccupiedFlag(t.X, t.Y);
    }
    EXPECT_EQ(along + back, 300);
    EXPECT_NEAR(back, 100, 30) << "one push in three goes toward the attacker's back";
}

TEST_F(PushBackTest, AOneCellPushStopsAtAnyMarkedCell)
{
    for (const uint8_t attr : std::initializer_list<uint8_t>{MAP_ATTR_SAFE, MAP_ATTR_OCCUPIED, MAP_ATTR_WALL, MAP_ATTR_VOID, 16})
    {
        ASSERT_TRUE(TerrainFile().Set(101, 100, attr).Set(99, 100, attr).LoadInto(MapC[0], dir_, 0, "push.att"));
        OBJECT_DATA& t = Target();
        OBJECT_DATA& a = Attacker();
        Advance(400);
        EXPECT_EQ(gObjPushBack(&t, &a), 0) << int(attr);
        EXPECT_EQ(std::make_pair(t.X.Value(), t.Y.Value()), std::make_pair(int16_t{100}, int16_t{100}));
    }
}

TEST_F(PushBackTest, ADistancePushWalksAwayTurnsAtWallsAndOnlyThreeClassesGoFar)
{
    const struct
    {
        const char* name;
        int cls;
        int cells;
        int wallX; // 0 none
        int endX;
    } cases[] = {
        {"class 2 stops after two cells", 2, 3, 0, 102},
        {"class 1 goes all three", 1, 3, 0, 103},
        {"turns back at a wall", 1, 3, 102, 100},
        {"passes occupied cells", 1, 2, -1, 102},
        {"no cells: relocated in place", 1, 0, 0, 100},
    };
    for (const auto& c : cases)
    {
        TerrainFile terrain;
        if (c.wallX > 0)
            terrain.Set(c.wallX, 100, MAP_ATTR_WALL);
        ASSERT_TRUE(terrain.LoadInto(MapC[0], dir_, 0, "d.att"));
        if (c.wallX < 0)
            MapC[0].SetOccupiedFlag(101, 100);
        OBJECT_DATA& t = Target(c.cls);
        OBJECT_DATA& a = Attacker();
        Advance(400);
        EXPECT_EQ(gObjPushBackDistance(&t, &a, c.cells), 1) << c.name;
        EXPECT_EQ(t.X, c.endX) << c.name;
    }
}

TEST_F(PushBackTest, FromTheSameCellTheObjectIsPushedInDirectionZero)
{
    OBJECT_DATA& t = Target(1);
    OBJECT_DATA& a = Attacker(100, 100);
    Advance(400);
    ASSERT_EQ(gObjPushBackDistance(&t, &a, 1), 1);
    EXPECT_EQ(std::make_pair(t.X.Value(), t.Y.Value()), std::make_pair(int16_t{99}, int16_t{99}));
}

TEST_F(PushBackTest, ASecondPushWithin300MsLeavesCellAndOccupiedBitTogether)
{
    OBJECT_DATA& t = Target(1);
    t.Type = OBJ_USER;
    OBJECT_DATA& a = Attacker();
    Advance(400);
    ASSERT_EQ(gObjPushBackDistance(&t, &a, 1), 1);
    ASSERT_EQ(t.X, 101);
    Advance(100);
    EXPECT_EQ(gObjPushBackDistance(&t, &a, 1), 0) << "the position handler drops it";
    EXPECT_EQ(t.X, 101);
    EXPECT_EQ(t.OccupiedX, 101);
    EXPECT_NE(MapC[0].GetCellAttribute(101, 100) & MAP_ATTR_OCCUPIED, 0);
    EXPECT_EQ(MapC[0].GetCellAttribute(102, 100) & MAP_ATTR_OCCUPIED, 0);
}

TEST_F(PushBackTest, AMapAbove116IsLoggedWithTheLineOfEachPush)
{
    OBJECT_DATA& t = Target();
    t.MapNumber = 117;
    OBJECT_DATA& a = Attacker();
    EXPECT_EQ(gObjPushBack(&t, &a), 0);
    EXPECT_EQ(gObjPushBackDistance(&t, &a, 2), 0);
    EXPECT_TRUE(Logged("error : user 6822"));
    EXPECT_TRUE(Logged("error : user 7078"));
}
