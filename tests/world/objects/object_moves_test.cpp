// Moves between maps and servers: the gate move and its refusals, teleports, the delayed warp's end, the
// relocation and the arriving side of a move between world servers.
#include "gate_fixture.h"
#include "tests/world/storage_link_ready.h"

#include "common/map_server_table.h"
#include "world/data/items/item.h"
#include "world/monsters/monster_bosses.h"
#include "world/objects/map_attribute.h"
#include "world/objects/object_moves.h"
#include "world/data/user_data.h"
#include "world/objects/warp_rules.h"
#include "world/handlers/client/protocol_core.h"
#include "world/social/new_pvp.h"

#include <gtest/gtest.h>

namespace
{
class ObjectMovesTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        // Town (map 0) east gate 1 to the Meadow (map 1) arrival 2; gate 3 a one-cell arrival on map 1 that asks
        // level 400; 4 back to one cell of map 0; 10 onto the sky map, 7 under water, 6 a blocked map.
        LoadGates(Gate(1, 0, 176, 124, 178, 127, 2) + Gate(2, 1, 104, 232, 104, 232, 0, 1) +
                  Gate(3, 1, 50, 60, 50, 60, 0, 2, 400) + Gate(4, 0, 120, 120, 120, 120, 0, 5) +
                  Gate(5, 10, 20, 20, 20, 20) + Gate(6, 6, 30, 30, 30, 30) + Gate(7, 7, 40, 40, 40, 40) +
                  Gate(58, 1, 70, 70, 70, 70) + Gate(8, 56, 50, 60, 50, 60, 0, 2, 400));
        LoadTexts({{3, "Not with that mount."},
                   {30, "You need level %d to go there."},
                   {146, "The move was cancelled."},
                   {153, "The gate is closed."},
                   {415, "You need VIP level %d."}});
        for (int map : {6, 7, 10, 56})
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "m" + std::to_string(map) + ".att"));
    }

    void TearDown() override
    {
        for (int map : {0, 1, 6, 10})
            gMapAttribute.m_Rows[map] = MapAttributeRow{};
        GateTest::TearDown();
    }

    OBJECT_DATA& Player(int x = 177, int y = 125)
    {
        OBJECT_DATA& u = User(kFirstUser, "hero", 0, x, y);
        u.Level = 50;
        u.Class = 0;
        MapC[0].SetOccupiedFlag(x, y);
        u.OccupiedX = static_cast<int16_t>(x);
        u.OccupiedY = static_cast<int16_t>(y);
        return u;
    }

    OBJECT_DATA& Viewer(OBJECT_DATA& seen)
    {
        OBJECT_DATA& v = User(kFirstUser + 1, "watcher", seen.MapNumber, seen.X + 1, seen.Y);
        seen.WatcherList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(v.m_Index), OBJ_USER};
        seen.WatcherCount = 1;
        return v;
    }

    std::vector<uint8_t> Teleport(int gate, int map, int x, int y, int dir)
    {
        return {0xC3, 0x0B, 0x1C, 0, static_cast<uint8_t>(gate), static_cast<uint8_t>(gate >> 8),
                static_cast<uint8_t>(map), 0, static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                static_cast<uint8_t>(dir)};
    }
};
} // namespace

TEST_F(ObjectMovesTest, AGateMoveTakesTheUserToTheTargetGatesMapAndCell)
{
    OBJECT_DATA& u = Player();
    Viewer(u);
    ClearSent();
    ASSERT_EQ(gObjMoveGate(kFirstUser, 1), 1);
    EXPECT_EQ(u.MapNumber, 1);
    EXPECT_EQ(std::make_pair(u.X.Value(), u.Y.Value()), std::make_pair(int16_t{104}, int16_t{232}));
    EXPECT_EQ(std::make_pair(u.TX, u.TY), std::make_pair(int16_t{104}, int16_t{232}));
    EXPECT_EQ(u.Dir, 1);
    EXPECT_EQ(u.STATE, OBJ_STATE_LEAVING);
    EXPECT_EQ(u.RegenOk, 1);
    EXPECT_EQ(std::make_tuple(u.RegenMapNumber, u.RegenMapX, u.RegenMapY), std::make_tuple(uint16_t{1}, uint8_t{104},
                                                                                          uint8_t{232}));
    EXPECT_EQ(u.MoveProtectSeconds, 10);
    EXPECT_EQ(u.lpUserData->LastGateUsed, 1);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x1C), std::vector<std::vector<uint8_t>>{Teleport(1, 1, 104, 232, 1)});
    const auto removed = FramesTo(kFirstUser + 1, 0xC1, 0x14);
    ASSERT_FALSE(removed.empty()) << "the old viewers see the user go";
    EXPECT_EQ(removed[0], (std::vector<uint8_t>{0xC1, 0x06, 0x14, 0x01, 0, static_cast<uint8_t>(kFirstUser)}));
    EXPECT_EQ(u.WatcherCount, 0);
    EXPECT_TRUE(Logged("[MoveMap][hero][hero] : (Before:Map:0 X:177 Y:125) -> (New Map:1 X:104 Y:232)"));
    // The cell left behind is free again; the user holds the arrival cell.
    EXPECT_EQ(MapC[0].GetCellAttribute(177, 125) & MAP_ATTR_OCCUPIED, 0);
    EXPECT_NE(MapC[1].GetCellAttribute(104, 232) & MAP_ATTR_OCCUPIED, 0);
}

TEST_F(ObjectMovesTest, AUserBoundForMap100IsToldWhetherTheBossEntranceIsLocked)
{
    LoadGates(Gate(1, 0, 176, 124, 178, 127, 9) + Gate(9, LORD_SILVESTER_MAP, 130, 110, 130, 110));
    for (const uint8_t locked : {0, 1})
    {
        SCOPED_TRACE(locked);
        Player();
        gLordSilvester.Locked = locked;
        ClearSent();
        gObjMoveGate(kFirstUser, 1);
        const auto entrance = FramesTo(kFirstUser, 0xC1, 0x46);
        ASSERT_EQ(entrance.size(), 1u);
        ASSERT_EQ(entrance[0].size(), 31u);
        EXPECT_EQ((std::vector<uint8_t>(entrance[0].begin(), entrance[0].begin() + 8)),
                  (std::vector<uint8_t>{0xC1, 31, 0x46, 0, 4, static_cast<uint8_t>(locked != 0 ? 0 : 1), 6, 119}));
    }
    gLordSilvester.Locked = 0;
}

TEST_F(ObjectMovesTest, RefusedGateMovesReplaceTheUserOnHisOwnCell)
{
    const struct
    {
        const char* name;
        int gate;
        void (*prepare)(OBJECT_DATA&);
        const char* notice;
        const char* line;
    } cases[] = {
        {"a move still waiting for the client", 1, [](OBJECT_DATA& o) { o.RegenOk = 1; }, nullptr, "Regen OK user"},
        {"an undefined gate", 9, [](OBJECT_DATA&) {}, nullptr, "Cannnot find gate number 9"},
        {"a level too low", 3, [](OBJECT_DATA& o) { o.Level = 100; }, "You need level 400 to go there.", nullptr},
        {"an open interface", 1, [](OBJECT_DATA& o) { o.m_IfState.use = 1; }, nullptr, nullptr},
        {"a dead user", 1, [](OBJECT_DATA& o) { o.DieRegen = 1; }, nullptr, nullptr},
        {"a blocked map", 6, [](OBJECT_DATA&) { gMapAttribute.m_Rows[6].BlockEntry = 1; }, "The gate is closed.",
         nullptr},
        {"a VIP map", 2, [](OBJECT_DATA&) { gMapAttribute.m_Rows[1].VipLevel = 2; }, "You need VIP level 2.", nullptr},
        {"the sky without wings", 5, [](OBJECT_DATA&) {}, "The gate is closed.", nullptr},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player(130, 131);
        u.RegenMapNumber = 3; // left from an earlier move
        gMapAttribute.m_Rows[1] = MapAttributeRow{};
        gMapAttribute.m_Rows[6] = MapAttributeRow{};
        c.prepare(u);
        ClearSent();
        EXPECT_EQ(gObjMoveGate(kFirstUser, c.gate), 0) << c.name;
        EXPECT_EQ(u.MapNumber, 0) << c.name;
        EXPECT_EQ(std::make_pair(u.X.Value(), u.Y.Value()), std::make_pair(int16_t{130}, int16_t{131})) << c.name;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x1C), std::vector<std::vector<uint8_t>>{Teleport(c.gate, 0, 130, 131, 0)})
            << c.name;
        EXPECT_EQ(u.RegenOk, 1) << c.name;
        EXPECT_EQ(std::make_tuple(u.RegenMapNumber, u.RegenMapX, u.RegenMapY),
                  std::make_tuple(uint16_t{0}, uint8_t{130}, uint8_t{131}))
            << c.name << ": the client's reload places the user where he stands";
        EXPECT_EQ(Notices(kFirstUser), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
            << c.name;
        if (c.line != nullptr)
        {
            EXPECT_TRUE(Logged(c.line)) << c.name;
        }
    }
}

TEST_F(ObjectMovesTest, FourClassesNeedTwoThirdsOfTheGateLevelExceptOnMap56)
{
    const struct
    {
        int cls;
        int level;
        int gate;
        int moved;
    } cases[] = {{3, 290, 3, 1}, {3, 265, 3, 0}, {3, 290, 8, 0}, {6, 270, 3, 1}, {0, 399, 3, 0}, {0, 400, 3, 1}};
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player(130, 131);
        u.Class = static_cast<uint16_t>(c.cls);
        u.Level = static_cast<int16_t>(c.level);
        EXPECT_EQ(gObjMoveGate(kFirstUser, c.gate), c.moved) << c.cls << " " << c.level << " gate " << c.gate;
    }
}

TEST_F(ObjectMovesTest, TheDevilSquareEntrancesTakeTheInvitationOrRefuseWithoutAReply)
{
    OBJECT_DATA& u = Player(130, 131);
    ClearSent();
    EXPECT_EQ(gObjMoveGate(kFirstUser, 58), 0);
    EXPECT_TRUE(Logged("[DevilSquare] [hero][hero] Not Used DevilSquare Invitation In DevilSquare"));
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0x1C).empty()) << "no teleport notice for this refusal";
    EXPECT_EQ(u.RegenOk, 0);
    u.DevilSquareInvitation = 1;
    EXPECT_EQ(gObjMoveGate(kFirstUser, 58), 1);
    EXPECT_EQ(u.DevilSquareInvitation, 0);
}

TEST_F(ObjectMovesTest, MountsAndWingsDecideTheSkyAndTheWater)
{
    constexpr int kRide = 20;
    const struct
    {
        const char* name;
        int gate;
        int ride;
        int wings;
        int moved;
        const char* notice;
    } cases[] = {
        {"wings", 5, -1, 6144, 1, nullptr},
        {"a flying mount", 5, 6660, -1, 1, nullptr},
        {"wings but the uniria", 5, 6658, 6144, 0, "The gate is closed."},
        {"nothing that flies", 5, -1, -1, 0, "The gate is closed."},
        {"the uniria under water", 7, 6658, -1, 0, "Not with that mount."},
        {"the dinorant under water", 7, 6659, -1, 0, "The gate is closed."},
        {"a horse under water", 7, 6660, -1, 1, nullptr},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player(130, 131);
        u.pInventory[kRide].m_Code = static_cast<int16_t>(c.ride);
        u.pInventory[7].m_Code = static_cast<int16_t>(c.wings);
        u.RidePetSlot = c.ride >= 0 ? kRide : 0;
        u.RidePetBuffCode = static_cast<int16_t>(c.ride);
        ClearSent();
        EXPECT_EQ(gObjMoveGate(kFirstUser, c.gate), c.moved) << c.name;
        EXPECT_EQ(Notices(kFirstUser), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(ObjectMovesTest, AMapHostedByAnotherServerIsAskedOfTheLoginServiceWithoutATeleport)
{
    const StorageLinkReadyForTest storage;
    const int32_t savedCode = gConfigread.ServerCode;
    gConfigread.ServerCode = 0;
    g_MapServerManager.LoadData(dir_.Write("MapServerInfo.xml", R"(<MapServer><ServerList>
        <Server Code="0" Group="0" Initiation="1" IP="127.0.0.1" Port="55901" />
        <Server Code="1" Group="0" Initiation="1" IP="127.0.0.1" Port="55919" />
        </ServerList><ServerMapping><Server Code="0" MoveAble="0" MapNumber="1" DestServerCode="1" />
        </ServerMapping></MapServer>)").c_str());
    OBJECT_DATA& u = Player();
    ClearSent();
    EXPECT_EQ(gObjMoveGate(kFirstUser, 1), 0);
    EXPECT_EQ(u.MapNumber, 0) << "the user waits for the login service's answer where he is";
    EXPECT_EQ(u.MapServerMoveFlag, 1);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0x1C).empty());
    EXPECT_TRUE(Logged("[MapServerMng] Request to Move Map Server : (1) - [hero][hero] (1)"));
    // The end of a delayed warp asks the same before it moves anybody onto a map this server does not run.
    u.MapServerMoveFlag = 0;
    ClearSent();
    gObjFinishDelayedWarp(kFirstUser, 1, 50, 60);
    EXPECT_EQ(u.MapNumber, 0);
    EXPECT_EQ(u.MapServerMoveFlag, 1);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0x1C).empty());
    // While the storage link is not ready the move is refused before the login service is asked: no line says
    // that it was.
    SetKestrinLinkReadyForTest(false);
    u.MapServerMoveFlag = 0;
    EXPECT_EQ(gObjMoveGate(kFirstUser, 1), 0);
    EXPECT_EQ(u.MapNumber, 0);
    EXPECT_EQ(u.MapServerMoveFlag, 0);
    EXPECT_TRUE(Logged("[MapServerMng] [hero][hero] Map Server Move refused: the storage link is not ready (6)"));
    EXPECT_EQ(LoggedCount("[MapServerMng] Request to Move Map Server"), 2) << "the gate and the warp above";
    g_MapServerManager.LoadData(dir_.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
    gConfigread.ServerCode = savedCode;
}

TEST_F(ObjectMovesTest, ATeleportMovesWithoutGateRulesAndAShortOneStartsOnTheMap)
{
    OBJECT_DATA& u = Player(130, 131);
    u.Level = 1;
    ClearSent();
    gObjTeleport(kFirstUser, 1, 50, 60);
    EXPECT_EQ(u.MapNumber, 1);
    EXPECT_EQ(u.RegenOk, 1);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x1C), std::vector<std::vector<uint8_t>>{Teleport(1, 1, 50, 60, 0)});
    gObjTeleport(kFirstUser, 117, 1, 1);
    EXPECT_TRUE(Logged("error-L3 : user"));

    OBJECT_DATA& v = Player(130, 131);
    Viewer(v);
    ClearSent();
    gObjTeleportOnMap(kFirstUser, 134, 131);
    EXPECT_EQ(std::make_pair(v.X.Value(), v.Y.Value()), std::make_pair(int16_t{134}, int16_t{131}));
    EXPECT_EQ(v.Teleport, 1);
    EXPECT_EQ(v.AppearFlag, 1);
    EXPECT_EQ(std::make_pair(v.OccupiedX, v.OccupiedY), std::make_pair(int16_t{134}, int16_t{131}));
    EXPECT_EQ(MapC[0].GetCellAttribute(130, 131) & MAP_ATTR_OCCUPIED, 0);
    EXPECT_FALSE(FramesTo(kFirstUser + 1, 0xC1, 0x14).empty()) << "its viewers see it vanish";
    gObjTeleportOnMap(kFirstUser, 140, 140);
    EXPECT_EQ(v.X, 134) << "a teleport under way is not restarted";
}

// Every road to a new place makes the next personal-shop pass tell of the open shops in sight again (only the warp
// command once did).
TEST_F(ObjectMovesTest, EveryMoveToANewPlaceRenewsThePersonalShopsInSight)
{
    struct Case
    {
        const char* road;
        void (*move)();
    };
    const Case cases[] = {
        {"gate move", [] { gObjMoveGate(kFirstUser, 1); }},
        {"teleport", [] { gObjTeleport(kFirstUser, 1, 50, 60); }},
        {"delayed warp to another map", [] { gObjFinishDelayedWarp(kFirstUser, 1, 50, 60); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.road);
        OBJECT_DATA& u = Player();
        u.PersonalShopViewReset = 0;
        c.move();
        EXPECT_EQ(u.MapNumber, 1);
        EXPECT_EQ(u.PersonalShopViewReset, 1);
    }
}

TEST_F(ObjectMovesTest, ADelayedWarpOnTheSameMapShowsTheTeleportSkillThenTeleports)
{
    OBJECT_DATA& u = Player(130, 131);
    Viewer(u);
    ClearSent();
    gObjFinishDelayedWarp(kFirstUser, 0, 135, 136);
    const std::vector<uint8_t> effect{0xC3, 0x09, 0x19, 0, static_cast<uint8_t>(kFirstUser), 0, 6, 0,
                                      static_cast<uint8_t>(kFirstUser)};
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0x19), std::vector<std::vector<uint8_t>>{effect});
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC3, 0x19), std::vector<std::vector<uint8_t>>{effect});
    EXPECT_EQ(u.Teleport, 1);
    EXPECT_EQ(u.X, 135);
}

TEST_F(ObjectMovesTest, APositionTheClientHandlerDropsLeavesTheOccupiedBitWithTheObject)
{
    OBJECT_DATA& u = Player(130, 131);
    ASSERT_TRUE(gObjMoveToCell(u, 131, 131));
    EXPECT_EQ(u.X, 131);
    Advance(100); // within the position handler's 300 ms
    EXPECT_FALSE(gObjMoveToCell(u, 132, 131));
    EXPECT_EQ(u.X, 131);
    EXPECT_EQ(std::make_pair(u.OccupiedX, u.OccupiedY), std::make_pair(int16_t{131}, int16_t{131}));
    EXPECT_NE(MapC[0].GetCellAttribute(131, 131) & MAP_ATTR_OCCUPIED, 0);
    EXPECT_EQ(MapC[0].GetCellAttribute(132, 131) & MAP_ATTR_OCCUPIED, 0);
    Advance(300);
    EXPECT_EQ(gObjRelocate(kFirstUser, 133, 131), 0);
    EXPECT_EQ(u.X, 133);
}

TEST_F(ObjectMovesTest, TheArrivingSideSendsTheJoinOnlyForAConnectedSlot)
{
    OBJECT_DATA& u = Player();
    u.Connected = PLAYER_CONNECTED;
    u.MoveAuthCodes[0] = 77;
    u.MoveAuthClientValue[0] = 5;
    gObjMapServerJoinSend(&u);
    EXPECT_TRUE(Logged("[MapServerMng] Map Server Join Send : [hero][hero]"));
    EXPECT_EQ(u.MapServerMoveRequested, 1);
    EXPECT_EQ(u.MoveAuthCodes[0], 0u);
    EXPECT_EQ(u.MoveAuthClientValue[0], 0);
    u.Connected = PLAYER_LOGGED;
    gObjMapServerJoinSend(&u);
    EXPECT_TRUE(Logged("hero is not connected"));
}

TEST_F(ObjectMovesTest, TheGate22RequestMovesOnlyAUserOfItsLevel)
{
    LoadGates(Gate(22, 1, 60, 60, 60, 60, 0, 0, 90));
    LoadTexts({{211, "You need level %d here."}});
    const uint8_t request[4] = {0xC1, 0x04, 0xD0, 0x0A};
    const struct
    {
        int cls;
        int level;
        const char* notice;
    } cases[] = {{0, 89, "You need level 90 here."}, {3, 59, "You need level 60 here."}, {3, 60, nullptr},
                 {0, 90, nullptr}};
    for (const auto& c : cases)
    {
        OBJECT_DATA& u = Player(130, 131);
        u.Class = static_cast<uint16_t>(c.cls);
        u.Level = static_cast<int16_t>(c.level);
        ClearSent();
        ProtocolCore(0xD0, request, sizeof(request), kFirstUser, 0);
        EXPECT_EQ(u.MapNumber, c.notice ? 0 : 1) << c.cls << " " << c.level;
        EXPECT_EQ(Notices(kFirstUser), c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{})
            << c.cls << " " << c.level;
    }
}

TEST_F(ObjectMovesTest, TheDuelSystemsOwnMoveIntoTheArenaKeepsTheDuel)
{
    ASSERT_TRUE(TerrainFile().LoadInto(MapC[64], dir_, 64, "m64.att"));
    LoadGates(Gate(295, 64, 60, 60, 60, 60) + Gate(296, 64, 70, 70, 70, 70) + Gate(2, 1, 104, 232, 104, 232));
    gMoveCommand.LoadMoveReq(dir_.Write("MoveReq.xml", R"(<WarpSettings>
  <Warp Index="42" ServerName="Arena" ClientName="Arena" MinLevel="1" MaxLevel="400" ReqMoney="0" GateNumber="295" />
</WarpSettings>)").c_str());
    OBJECT_DATA& a = Player();
    OBJECT_DATA& b = User(kFirstUser + 1, "rival", 0, 150, 150);
    b.m_Option = 3;
    ASSERT_EQ(g_NewPVP.RequestDuel(&a, &b), 0);
    ASSERT_EQ(g_NewPVP.AcceptDuel(&a, &b), 0);
    EXPECT_EQ(a.MapNumber, 64);
    EXPECT_EQ(b.MapNumber, 64);
    EXPECT_EQ(g_NewPVP.FindChannelByName("hero"), DC_READY) << "the arena move does not end the duel";

    a.RegenOk = 0;
    ASSERT_EQ(gObjMoveGate(a.m_Index, 2), 1);
    EXPECT_EQ(g_NewPVP.FindChannelByName("hero"), DC_RESERVEDEND) << "a move elsewhere does";
    gMoveCommand.LoadMoveReq(dir_.File("none.xml").c_str());
}
