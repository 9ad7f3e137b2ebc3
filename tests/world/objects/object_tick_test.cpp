// The movement step along paths, its timing, the wall check of users, and the per-second user step.
#include "world_objects_fixture.h"

#include "world/objects/object_tick.h"

#include <gtest/gtest.h>

namespace
{
class ObjectTickTest : public WorldObjectsTest
{
protected:
    // A path of count points going east (direction 3) or south-east (direction 4) from the object's cell.
    void Path(OBJECT_DATA& o, int count, uint8_t dir)
    {
        for (int i = 0; i < count; ++i)
        {
            o.PathX[i] = static_cast<int16_t>(o.X + i + 1);
            o.PathY[i] = static_cast<int16_t>(dir == 4 ? o.Y + i + 1 : o.Y);
            o.PathDir[i] = dir;
        }
        o.PathCount = count;
        o.PathCur = 0;
        o.PathTime = Now();
    }
};
} // namespace

TEST_F(ObjectTickTest, StepTimeByKindSlownessAndDirection)
{
    struct Case
    {
        uint16_t type;
        int summonIndex;
        uint8_t slow;
        uint8_t dir;
        uint32_t expected;
    };
    const Case cases[] = {
        {OBJ_USER, -1, 0, 3, 400},      {OBJ_USER, -1, 0, 4, 520},      {OBJ_MONSTER, -1, 0, 1, 400},
        {OBJ_MONSTER, 150, 0, 1, 200},  {OBJ_MONSTER, 150, 0, 0, 260},  {OBJ_MONSTER, 150, 1, 1, 500},
        {OBJ_MONSTER, 150, 1, 2, 650},  {OBJ_USER, -1, 1, 5, 700},      {OBJ_USER, -1, 1, 6, 910},
        {OBJ_MONSTER, 99, 0, 7, 400},   {OBJ_USER, 150, 0, 7, 400},
    };
    for (const Case& c : cases)
    {
        OBJECT_DATA& o = gObj[kFirstUser];
        o.Type = c.type;
        o.SummonIndex = c.summonIndex;
        o.SlowMove = c.slow;
        o.PathCur = 0;
        o.PathDir[0] = c.dir;
        EXPECT_EQ(gObjMoveStepTime(o), c.expected) << c.type << " " << c.summonIndex << " " << int(c.slow) << " "
                                                   << int(c.dir);
    }
}

TEST_F(ObjectTickTest, ObjectStepsOnlyOnceItsStepTimeHasPassed)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    Path(u, 3, 3);
    Advance(400);
    MoveMosterProc();
    EXPECT_EQ(u.X, 100) << "exactly the step time is not enough";
    Advance(1);
    MoveMosterProc();
    EXPECT_EQ(u.X, 101);
    EXPECT_EQ(u.Dir, 3);
    EXPECT_EQ(u.PathCur, 1);
    Advance(401);
    MoveMosterProc();
    Advance(401);
    MoveMosterProc();
    EXPECT_EQ(u.X, 103);
    EXPECT_EQ(u.PathCount, 0) << "the path ends at its last point";
    EXPECT_EQ(u.PathCur, 0);
    EXPECT_EQ(u.FrustumX[0], 103 - 20);
}

TEST_F(ObjectTickTest, DiagonalStepsTakeLonger)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    Path(u, 2, 4);
    Advance(450);
    MoveMosterProc();
    EXPECT_EQ(u.X, 100);
    Advance(71);
    MoveMosterProc();
    EXPECT_EQ(u.X, 101);
    EXPECT_EQ(u.Y, 101);
}

TEST_F(ObjectTickTest, ALongPathStopsAfterFourteenSteps)
{
    OBJECT_DATA& wolf = Monster(0, 10, 0, 100, 100);
    Path(wolf, 15, 3);
    wolf.PathWalking = 1;
    for (int i = 0; i < 20; ++i)
    {
        Advance(401);
        MoveMosterProc();
    }
    EXPECT_EQ(wolf.X, 114);
    EXPECT_EQ(wolf.PathCur, 14);
    EXPECT_EQ(wolf.PathCount, 15) << "the next path replaces it";
}

TEST_F(ObjectTickTest, AUserWalkingIntoAWallIsStoppedAndLogged)
{
    ASSERT_TRUE(TerrainFile().Set(102, 100, MAP_ATTR_WALL).LoadInto(MapC[0], dir_, 0));
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    Path(u, 3, 3);
    Advance(401);
    MoveMosterProc();
    Advance(401);
    MoveMosterProc();
    EXPECT_EQ(u.X, 101);
    EXPECT_EQ(u.PathCount, 0);
    EXPECT_EQ(u.PathCur, 0);
    EXPECT_EQ(u.PathX[1], 0);
    EXPECT_TRUE(Logged("[ CHECK POSITION ] MoveMosterProc [alice][alice] Map[0]-(102,100) User(101,100) Can not Move "
                       "Position Attr[4]"));

    // A monster is not tested.
    OBJECT_DATA& wolf = Monster(0, 10, 0, 100, 100);
    Path(wolf, 3, 3);
    for (int i = 0; i < 3; ++i)
    {
        Advance(401);
        MoveMosterProc();
    }
    EXPECT_EQ(wolf.X, 103);
}

TEST_F(ObjectTickTest, WhoDoesNotStep)
{
    OBJECT_DATA& ai = Monster(0, 10, 0, 100, 100);
    ai.CurrentAI = 1;
    Path(ai, 2, 3);
    OBJECT_DATA& trap = Monster(1, 10, 0, 50, 50);
    trap.Attribute = 52;
    Path(trap, 2, 3);
    OBJECT_DATA& dying = Monster(2, 10, 0, 60, 60);
    dying.STATE = OBJ_STATE_DYING;
    Path(dying, 2, 3);
    OBJECT_DATA& doppel = Monster(3, 10, 84, 70, 70);
    Path(doppel, 2, 3);
    Advance(401);
    MoveMosterProc();
    for (OBJECT_DATA* o : {&ai, &trap, &dying, &doppel})
        EXPECT_EQ(o->PathCur, 0) << o->m_Index;
    EXPECT_EQ(trap.FrustumX[1], 50) << "frustum refreshed";
    EXPECT_EQ(ai.FrustumX[1], 100);
}

TEST_F(ObjectTickTest, SecondUserStepCountsDownPotionsAndTimedState)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.SpecialPotionFlag = 1;
    u.SpecialPotionSeconds = 2;
    u.TimedState = 18;
    u.TimedStateEnd = static_cast<int32_t>(Now() + 1500);
    gObjSecondUserStep(&u);
    EXPECT_EQ(u.SpecialPotionSeconds, 1);
    EXPECT_EQ(u.SpecialPotionFlag, 1);
    EXPECT_EQ(u.TimedState, 18);
    Advance(2000);
    gObjSecondUserStep(&u);
    EXPECT_EQ(u.SpecialPotionSeconds, 0);
    EXPECT_EQ(u.SpecialPotionFlag, 0);
    EXPECT_EQ(u.TimedState, 0);
}

TEST_F(ObjectTickTest, DelayedWarpCountsDownWithNoticesAndEndsOnItsMapOrRefused)
{
    // An open interface or the user's warp-blocking byte at the end refuses the warp (text 146); without them the
    // user goes to the warp's map.
    enum class Hold
    {
        None,
        Interface,
        BlockByte,
    };
    for (const Hold hold : {Hold::None, Hold::Interface, Hold::BlockByte})
    {
        const bool refused = hold != Hold::None;
        OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
        u.lpUserData->LogoutByte1 = hold == Hold::BlockByte ? 1 : 0;
        u.DelayedMoveCountdown = 7;
        u.DelayedMoveMap = 2;
        u.DelayedMoveX = 10;
        u.DelayedMoveY = 12;
        int notices = 0;
        for (int second = 0; second < 7; ++second)
        {
            if (second == 6)
                u.m_IfState.use = hold == Hold::Interface ? 1 : 0;
            ClearSent();
            gObjSecondUserStep(&u);
            notices += static_cast<int>(FramesTo(kFirstUser, 0xC1, 0x0D).size());
        }
        // Notices with 5 to 1 seconds left, then the refusal's.
        EXPECT_EQ(notices, refused ? 5 + 1 : 5);
        const auto teleports = FramesTo(kFirstUser, 0xC3, 0x1C);
        if (refused)
        {
            EXPECT_TRUE(teleports.empty());
            EXPECT_EQ(u.MapNumber, 0);
        }
        else
        {
            // Gate 255 with the new place: map 2, cell (10, 12).
            ASSERT_EQ(teleports.size(), 1u);
            EXPECT_EQ(teleports[0], (std::vector<uint8_t>{0xC3, 0x0B, 0x1C, 0, 255, 0, 2, 0, 10, 12, u.Dir}));
            EXPECT_EQ(u.RegenOk, 1);
            EXPECT_EQ(u.RegenMapNumber, 2);
        }
        EXPECT_EQ(u.DelayedMoveCountdown, 0);
        EXPECT_EQ(u.DelayedMoveMap, 0);
        EXPECT_EQ(u.DelayedMoveX, 0);
    }
}

TEST_F(ObjectTickTest, PositionCheckMovesAUserStuckInAWall)
{
    ASSERT_TRUE(TerrainFile()
                    .Fill(95, 95, 105, 105, MAP_ATTR_WALL)
                    .LoadInto(MapC[0], dir_, 0));
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.Level = 50;
    EXPECT_EQ(gObjCheckPosition(&u), 1);
    EXPECT_TRUE(Logged("[ CHECK POSITION ] DbgName[2] [alice][alice] Map[0]-(100,100) Invalid location causes to "
                       "force to move"));
    Place(u, 0, 105, 100); // the wall's edge: an open cell two cells east
    EXPECT_EQ(gObjCheckPosition(&u), 0);
    u.Authority = 2;
    Place(u, 0, 100, 100);
    EXPECT_EQ(gObjCheckPosition(&u), 0) << "administrators are not tested";
}
