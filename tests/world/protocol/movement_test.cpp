// Walks along open cells and into walls, the frame checks of the walk, the walk gates, the position set,
// the teleport refusals and the move-window key.
#include "platform/local_time.h"
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/objects/object_tick.h"
#include "world/handlers/client/movement_requests.h"
#include "world/data/skills/magic_inf.h"

namespace
{
// C1 D7: start cell, the first direction and the count, then the step directions two a byte.
Bytes Walk(int x, int y, const std::vector<int>& dirs)
{
    Bytes f = {0xC1, 0, 0xD7, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    const int steps = static_cast<int>(dirs.size());
    f.push_back(static_cast<uint8_t>(((steps > 0 ? dirs[0] : 0) << 4) | (steps & 0x0F)));
    for (int i = 1; i <= steps; ++i)
    {
        const int dir = dirs[static_cast<size_t>(i - 1)];
        if (i % 2 == 1)
            f.push_back(static_cast<uint8_t>(dir << 4));
        else
            f.back() = static_cast<uint8_t>(f.back() | dir);
    }
    f[1] = static_cast<uint8_t>(f.size());
    return f;
}

class MovementTest : public ClientMessagesTest
{
protected:
    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        Player(walker, "Walker");
        Player(viewer, "Viewer", 104, 104);
        Sees(viewer, walker);
        Advance(1000);
    }
    void Send(const Bytes& f, int length = -1)
    {
        CGPathMoveRecv(f.data(), length < 0 ? static_cast<int>(f.size()) : length, walker);
    }
    Bytes WalkAnswer(int x, int y, int dir) const
    {
        return {0xC1,
                0x08,
                0xD7,
                0,
                static_cast<uint8_t>(walker),
                static_cast<uint8_t>(x),
                static_cast<uint8_t>(y),
                static_cast<uint8_t>(dir << 4)};
    }

    const int walker = kFirstUser;
    const int viewer = kFirstUser + 1;
};
} // namespace

TEST_F(MovementTest, AWalkAlongOpenCellsMovesTheObjectAndTheViewportSeesIt)
{
    Send(Walk(100, 100, {3, 3, 3})); // three cells east
    const OBJECT_DATA& o = gObj[walker];
    EXPECT_EQ(o.TX, 103);
    EXPECT_EQ(o.TY, 100);
    EXPECT_EQ(o.PathCount, 4);
    EXPECT_EQ(SentTo(walker, 0xD7), std::vector<Bytes>{WalkAnswer(103, 100, 3)});
    EXPECT_EQ(SentTo(viewer, 0xD7), std::vector<Bytes>{WalkAnswer(103, 100, 3)});
    EXPECT_NE(MapC[0].GetCellAttribute(103, 100) & MAP_ATTR_OCCUPIED, 0);

    // The movement tick walks the path to its end.
    for (int i = 0; i < 10; ++i)
    {
        Advance(1000);
        MoveMosterProc();
    }
    EXPECT_EQ(o.X, 103);
    EXPECT_EQ(o.Y, 100);
}

TEST_F(MovementTest, APathIntoAWallIsReset)
{
    gObj[walker].X = gObj[walker].TX = gObj[walker].OccupiedX = kWallX - 1;
    Send(Walk(kWallX - 1, 100, {3, 3}));
    const OBJECT_DATA& o = gObj[walker];
    EXPECT_EQ(o.PathCount, 0);
    EXPECT_EQ(o.PathCur, 0);
    EXPECT_EQ(o.PathWalking, 0);
    EXPECT_EQ(o.TX, kWallX - 1);
    EXPECT_EQ(SentCount(0xD7), 0u);
}

TEST_F(MovementTest, WalkFramesThatCannotHoldTheirPathAreRefused)
{
    struct Case
    {
        const char* name;
        Bytes frame;
        int length;
        const char* log;
    };
    Bytes fifteen = Walk(100, 100, std::vector<int>(15, 3));
    Bytes shortPath = Walk(100, 100, {3, 3, 3});
    Bytes badFirst = Walk(100, 100, {3});
    badFirst[5] = static_cast<uint8_t>((9 << 4) | 1);
    Bytes badStep = Walk(100, 100, {3, 3});
    badStep[6] = static_cast<uint8_t>((3 << 4) | 12);
    const Case cases[] = {
        {"a frame without the count byte", Walk(100, 100, {}), 5, "shorter than its 6"},
        {"fifteen steps need sixteen path cells", fifteen, -1, "walk of 15 steps refused"},
        {"three steps in seven bytes", shortPath, 7, "walk of 3 steps in 7 bytes, it needs 8"},
        {"a first direction of 9", badFirst, -1, "direction outside 0-7"},
        {"a step direction of 12", badStep, -1, "direction outside 0-7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lines_.clear();
        Advance(1000);
        Send(c.frame, c.length);
        EXPECT_TRUE(Logged(c.log));
        EXPECT_EQ(SentCount(0xD7), 0u);
        EXPECT_EQ(gObj[walker].PathCount, 0);
        EXPECT_EQ(gObj[walker].TX, 100);
    }
    // Fourteen steps fill the fifteen cells and are taken.
    Advance(1000);
    Send(Walk(100, 100, std::vector<int>(14, 5)));
    EXPECT_EQ(gObj[walker].PathCount, 15);
    EXPECT_EQ(gObj[walker].TY, 114);
}

TEST_F(MovementTest, WalkGatesOnTimeAndDistance)
{
    struct Case
    {
        const char* name;
        uint32_t wait;
        int startX;
        bool taken;
    };
    const Case cases[] = {
        {"99 ms after the last walk", 99, 100, false},
        {"100 ms after the last walk", 100, 100, true},
        {"a start 31 cells away", 1000, 131 - 62, false},
        {"a start 30 cells away", 1000, 70, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        lines_.clear();
        OBJECT_DATA& o = gObj[walker];
        o.X = o.TX = o.OccupiedX = 100;
        o.Y = o.TY = o.OccupiedY = 100;
        o.PathTime = GetTickCount();
        Advance(c.wait);
        Send(Walk(c.startX, 100, {})); // no steps: the start cell is the target
        EXPECT_EQ(SentTo(walker, 0xD7).size(), c.taken ? 1u : 0u);
        EXPECT_EQ(Logged("[ANTI-HACK] (Walker)(Walker) Distance is over 30 tiles."), c.startX == 69);
    }
}

TEST_F(MovementTest, AWalkWithoutStepsAnswersItsStartCell)
{
    Send(Walk(101, 100, {}));
    EXPECT_EQ(gObj[walker].PathCount, 0);
    EXPECT_EQ(SentTo(viewer, 0xD7), std::vector<Bytes>{WalkAnswer(101, 100, 0)});
    EXPECT_EQ(gObj[walker].X, 101);
}

TEST_F(MovementTest, ViewersThatLeftAreDroppedFromTheSeenByList)
{
    gObj[viewer].Connected = PLAYER_CONNECTED;
    Send(Walk(100, 100, {3}));
    EXPECT_TRUE(SentTo(viewer, 0xD7).empty());
    EXPECT_EQ(gObj[walker].WatcherList[0].state, VIEWPORT_FREE);
    EXPECT_EQ(gObj[walker].WatcherList[0].index, -1);
}

TEST_F(MovementTest, PositionSetTellsTheViewportAndIsGated)
{
    const Bytes set = {0xC1, 0x05, 0x10, 102, 101};
    CGPositionSetRecv(set.data(), static_cast<int>(set.size()), walker);
    const Bytes answer = {0xC1, 0x07, 0x10, 0, static_cast<uint8_t>(walker), 102, 101};
    EXPECT_EQ(SentTo(walker, 0x10), std::vector<Bytes>{answer});
    EXPECT_EQ(SentTo(viewer, 0x10), std::vector<Bytes>{answer});
    EXPECT_EQ(gObj[walker].X, 102);

    Advance(299);
    CGPositionSetRecv(set.data(), static_cast<int>(set.size()), walker);
    EXPECT_EQ(SentTo(walker, 0x10).size(), 1u);

    CGPositionSetRecv(set.data(), 4, walker);
    EXPECT_TRUE(Logged("[CGPositionSetRecv] frame of 4 bytes"));
}

TEST_F(MovementTest, ACellFromTheClientIsCheckedBeforeItIsWritten)
{
    // Each request starts from the walker standing on (100, 100); a refused one leaves him there.
    const Bytes here = {0xC1, 0x07, 0x10, 0, static_cast<uint8_t>(walker), 100, 100};
    const auto position = [](int x, int y) {
        return Bytes{0xC1, 0x05, 0x10, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    };
    const auto teleport = [](int x, int y) {
        return Bytes{0xC3, 0x08, 0x1C, 0, 0, 0, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    };
    const Bytes teleportRefusal = {0xC3, 0x0B, 0x1C, 0, 0, 0, 0, 0, 100, 100, 2};
    struct Case
    {
        const char* name;
        int32_t connected;
        Bytes frame;
        void (*handler)(const uint8_t*, int, int);
        int x;
        int y;
        uint8_t answerHead;
        std::vector<Bytes> answers; // to the walker, of that head
        size_t viewerAnswers;
        const char* log;
    };
    const Case cases[] = {
        {"a position within the reach", PLAYER_PLAYING, position(102, 101), CGPositionSetRecv, 102, 101, 0x10,
         {{0xC1, 0x07, 0x10, 0, static_cast<uint8_t>(walker), 102, 101}}, 1, nullptr},
        {"a position one past the reach", PLAYER_PLAYING, position(115, 100), CGPositionSetRecv, 100, 100, 0x10,
         {here}, 0, "[ANTI-HACK] (Walker)(Walker) Position [115,100] refused: too far from [100,100]"},
        {"a position across the map", PLAYER_PLAYING, position(20, 230), CGPositionSetRecv, 100, 100, 0x10, {here}, 0,
         "Position [20,230] refused"},
        {"a position before entering the world", PLAYER_LOGGED, position(102, 101), CGPositionSetRecv, 100, 100, 0x10,
         {}, 0, "[CGPositionSetRecv] [" },
        {"a walk whose target is past the reach", PLAYER_PLAYING, Walk(75, 100, {}), CGPathMoveRecv, 100, 100, 0xD7,
         {WalkAnswer(100, 100, 0)}, 1, nullptr},
        {"a teleport past its 8 cells", PLAYER_PLAYING, teleport(109, 100), CGTeleportRecv, 100, 100, 0x1C,
         {teleportRefusal}, 0, "Try Teleport Not Move Area [109,100]"},
        {"a teleport before entering the world", PLAYER_LOGGED, teleport(109, 100), CGTeleportRecv, 100, 100, 0x1C, {},
         0, "[CGTeleportRecv] ["},
        {"a party teleport before entering the world", PLAYER_LOGGED,
         Bytes{0xC3, 0x07, 0xB0, static_cast<uint8_t>(viewer), 0, 102, 102}, CGTargetTeleportRecv, 100, 100, 0xB0, {},
         0, "[CGTargetTeleportRecv] ["},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        lines_.clear();
        OBJECT_DATA& o = gObj[walker];
        o.Connected = c.connected;
        o.X = o.TX = o.OccupiedX = 100;
        o.Y = o.TY = o.OccupiedY = 100;
        o.Dir = 2;
        Advance(1000);
        c.handler(c.frame.data(), static_cast<int>(c.frame.size()), walker);
        EXPECT_EQ(o.X, c.x);
        EXPECT_EQ(o.Y, c.y);
        EXPECT_EQ(SentTo(walker, c.answerHead), c.answers);
        EXPECT_EQ(SentTo(viewer, c.answerHead).size(), c.viewerAnswers);
        EXPECT_TRUE(c.log == nullptr || Logged(c.log)) << c.log;
        EXPECT_EQ(Logged("refused: not in the world (state 2)"), c.connected != PLAYER_PLAYING);
    }
    gObj[walker].Connected = PLAYER_PLAYING;
}

TEST_F(MovementTest, OnTheCastleMapTheCellTheGateRowsLeaveIsCheckedToo)
{
    // Row 113 keeps a teleport from below on the user's own row: (101, 110), a wall here.
    ASSERT_TRUE(TerrainFile().Set(101, 110, MAP_ATTR_WALL).LoadInto(MapC[30], dir_, 30));
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    OBJECT_DATA& o = gObj[walker];
    o.MapNumber = 30;
    o.X = o.TX = o.OccupiedX = 100;
    o.Y = o.TY = o.OccupiedY = 110;
    o.Dir = 2;
    o.Magic[0].m_Skill = 6;
    o.Magic[0].m_Level = 1;
    const Bytes teleport = {0xC3, 0x08, 0x1C, 0, 0, 0, 101, 115};
    CGTeleportRecv(teleport.data(), static_cast<int>(teleport.size()), walker);
    EXPECT_EQ(o.X, 100);
    EXPECT_EQ(o.Y, 110);
    EXPECT_EQ(o.Teleport, 0);
    EXPECT_EQ(SentTo(walker, 0x1C), std::vector<Bytes>{(Bytes{0xC3, 0x0B, 0x1C, 0, 0, 0, 30, 0, 100, 110, 2})});
    EXPECT_TRUE(Logged("Try Teleport Not Move Area [101,110]"));
    gConfigread.ServerType = SERVER_TYPE_NORMAL;
    o.MapNumber = 0;
}

TEST_F(MovementTest, TeleportRefusalsAndTheMoveWindowKey)
{
    // A teleport by skill without skill 6 only resets the viewport lists.
    const Bytes teleport = {0xC3, 0x08, 0x1C, 0, 0, 0, 102, 102};
    CGTeleportRecv(teleport.data(), static_cast<int>(teleport.size()), walker);
    EXPECT_EQ(SentCount(0x19), 0u);

    // A user held by buff 61 gets the refusal with his own place.
    gObj[walker].Buffs[0].BuffIndex = 61;
    gObj[walker].Dir = 2;
    CGTeleportRecv(teleport.data(), static_cast<int>(teleport.size()), walker);
    const Bytes refusal = {0xC3, 0x0B, 0x1C, 0, 0, 0, 0, 0, 100, 100, 2};
    EXPECT_EQ(SentTo(walker, 0x1C), std::vector<Bytes>{refusal});
    gObj[walker].Buffs[0].BuffIndex = 0;

    // The move window: a wrong key answers 12 and keeps the stored key.
    Bytes move = {0xC1, 0x0B, 0x8E, 0x02, 0, 0, 0, 0, 0, 0, 0};
    PutLE32(move.data() + 4, NextMoveKey(0) + 1);
    CGMoveCommandRecv(move.data(), static_cast<int>(move.size()), walker);
    EXPECT_EQ(SentTo(walker, 0x8E, 0x03), std::vector<Bytes>{(Bytes{0xC1, 0x05, 0x8E, 0x03, 12})});
    EXPECT_EQ(gObj[walker].MoveKey, 0u);

    sent_.clear();
    gObj[walker].Teleport = 1;
    PutLE32(move.data() + 4, NextMoveKey(0));
    CGMoveCommandRecv(move.data(), static_cast<int>(move.size()), walker);
    EXPECT_EQ(SentTo(walker, 0x8E, 0x03), std::vector<Bytes>{(Bytes{0xC1, 0x05, 0x8E, 0x03, 2})});
    EXPECT_EQ(gObj[walker].MoveKey, NextMoveKey(0));
}

TEST_F(MovementTest, SomeWalksOfAUserCarryTheTimeMark)
{
    platform::SetTimeForTest(std::time_t{0x0102030405});
    std::vector<Bytes> marks;
    for (int i = 0; i < 60 && marks.empty(); ++i)
    {
        Advance(100);
        Send(Walk(100, 100, {}));
        marks = SentTo(walker, 0xFA, 0x9F);
    }
    platform::SetTimeForTest(std::nullopt);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], (Bytes{0xC1, 0x10, 0xFA, 0x9F, static_cast<uint8_t>(walker), 0, 0, 0, 0x05, 0x04, 0x03, 0x02,
                               0x01, 0, 0, 0}));
    EXPECT_TRUE(SentTo(viewer, 0xFA, 0x9F).empty());
}

TEST_F(MovementTest, OnTheCastleSiegeServerABarrierOnTheWayStopsTheWalk)
{
    ASSERT_TRUE(TerrainFile().Set(102, 100, 16).LoadInto(MapC[0], dir_, 0));
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    gObj[walker].Dir = 3;
    Send(Walk(100, 100, {3, 3, 3}));
    EXPECT_EQ(SentTo(walker, 0x18),
              std::vector<Bytes>{(Bytes{0xC1, 0x09, 0x18, 0, static_cast<uint8_t>(walker), 3, 122, 0, 0})});
    EXPECT_EQ(SentCount(0xD7), 0u);
    EXPECT_EQ(gObj[walker].PathCount, 0);
    EXPECT_EQ(gObj[walker].ActionStateWord & 0xFF, 1);

    // Off the siege server the same cell is no barrier.
    gConfigread.ServerType = SERVER_TYPE_NORMAL;
    Advance(1000);
    Send(Walk(100, 100, {3, 3, 3}));
    EXPECT_EQ(SentTo(viewer, 0xD7), std::vector<Bytes>{WalkAnswer(103, 100, 3)});
}
