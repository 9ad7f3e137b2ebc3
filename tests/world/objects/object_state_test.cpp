// The presence states: created, present, dying, out of sight, respawn after the delay, teleports, the
// map-change hand-shake, the hand-overs of dead objects, and the per-second pass's own timers.
#include "world_objects_fixture.h"
#include "tests/world/storage_link_ready.h"

#include "common/map_server_table.h"
#include "world/objects/map_attribute.h"
#include "world/objects/object_state.h"
#include "world/objects/close_answer.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/links/storage_save_queue.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class ObjectStateTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        std::snprintf(gConfigread.CharSaveLogPath, sizeof(gConfigread.CharSaveLogPath), "%s",
                      dir_.File("charsave").c_str());
    }
    void TearDown() override
    {
        gMapAttribute.m_Rows[0].RegenOnSamePlace = 0;
        MapC[0].m_RegenRect[0] = MapRegenRect{};
        WorldObjectsTest::TearDown();
    }

    void Kill(OBJECT_DATA& o, int regenDelay)
    {
        o.Live = 0;
        o.STATE = OBJ_STATE_DYING;
        o.DieRegen = DIE_REGEN_WAITING;
        o.DieTick = Now();
        o.RegenDelay = regenDelay;
        o.Life = 0;
    }
    OBJECT_DATA& Figures(OBJECT_DATA& o)
    {
        o.MaxLife = 100;
        o.AddLife = 10;
        o.MaxMana = 40;
        o.AddMana = 4;
        o.MaxShield = 30;
        o.AddShield = 3;
        return o;
    }
    void Seconds(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Advance(1000);
            gObjSecondProc();
        }
    }
};
} // namespace

TEST_F(ObjectStateTest, StateMachineTransitions)
{
    struct Row
    {
        const char* name;
        std::function<void(OBJECT_DATA&)> setUp;
        uint64_t advance;
        int expectedState;
        uint8_t expectedDieRegen;
    };
    const Row rows[] = {
        {"created becomes present", [](OBJECT_DATA& o) { o.STATE = OBJ_STATE_CREATED; }, 0, OBJ_STATE_PRESENT, 0},
        {"illusion object waits its 2000 ms",
         [this](OBJECT_DATA& o) {
             o.STATE = OBJ_STATE_CREATED;
             o.Class = 707;
             o.SpawnTick = Now();
         },
         2000, OBJ_STATE_CREATED, 0},
        {"illusion object then shows",
         [this](OBJECT_DATA& o) {
             o.STATE = OBJ_STATE_CREATED;
             o.Class = 707;
             o.SpawnTick = Now();
         },
         2001, OBJ_STATE_PRESENT, 0},
        {"dead stays in sight during its delay", [this](OBJECT_DATA& o) { Kill(o, 3000); }, 4000, OBJ_STATE_DYING,
         DIE_REGEN_WAITING},
        // Class 681 is one whose respawn its event refuses without a change.
        {"dead leaves sight after delay + 1000 ms; a refused respawn stays dead",
         [this](OBJECT_DATA& o) {
             o.Class = 681;
             Kill(o, 3000);
         },
         4001, OBJ_STATE_DEAD_OUT_OF_SIGHT, DIE_REGEN_DUE},
    };
    for (const Row& row : rows)
    {
        OBJECT_DATA& wolf = Monster(0, 10, 0, 100, 100);
        row.setUp(wolf);
        Advance(row.advance);
        gObjStateTimerPass();
        EXPECT_EQ(wolf.STATE, row.expectedState) << row.name;
        EXPECT_EQ(wolf.DieRegen, row.expectedDieRegen) << row.name;
    }
}

TEST_F(ObjectStateTest, MonsterRevivedInItsFieldsWhileItsRespawnIsRefused)
{
    OBJECT_DATA& wolf = Figures(Monster(0, 681, 0, 100, 100)); // a class whose respawn its event refuses
    Kill(wolf, 0);
    // What its last hit left: an attacker, a stun delay, a broken-off path, a user as killer.
    wolf.LastAttacker = &gObj[1];
    wolf.ExtraActionDelay = 800;
    wolf.DelayLevel = 1;
    wolf.PathCount = 4;
    wolf.PathWalking = 1;
    wolf.DieCountdownKillerIsUser = 1;
    Advance(1001);
    gObjStateTimerPass();
    EXPECT_EQ(wolf.LastAttacker, nullptr);
    EXPECT_EQ(wolf.ExtraActionDelay, 0) << "a new life starts without the stun of the last";
    EXPECT_EQ(wolf.DelayLevel, 0);
    EXPECT_EQ(wolf.PathCount, 0);
    EXPECT_EQ(wolf.PathWalking, 0);
    EXPECT_EQ(wolf.DieCountdownKillerIsUser, 0);
    EXPECT_EQ(wolf.Live, 1);
    EXPECT_EQ(wolf.Life, 110);
    EXPECT_EQ(wolf.Mana, 44);
    EXPECT_EQ(wolf.Shield, 33);
    EXPECT_EQ(wolf.DieRegen, DIE_REGEN_DUE) << "tried again next tick";
    EXPECT_EQ(wolf.STATE, OBJ_STATE_DEAD_OUT_OF_SIGHT);
}

TEST_F(ObjectStateTest, DeadUserOnARegenOnSamePlaceMapRespawnsOnItsCellWithFullFigures)
{
    gMapAttribute.m_Rows[0].RegenOnSamePlace = 1;
    MapC[0].m_RegenRect[0] = {130, 130, 131, 131};
    OBJECT_DATA& u = Figures(User(kFirstUser, "alice", 0, 120, 121));
    Kill(u, 2000);
    Advance(3001);
    gObjStateTimerPass();
    EXPECT_EQ(u.X, 120);
    EXPECT_EQ(u.Y, 121);
    EXPECT_EQ(u.TX, 120);
    // Full figures as the recalculation left them when the user went out of sight.
    EXPECT_GT(u.Life, 0);
    EXPECT_EQ(u.Life, u.MaxLife + u.AddLife);
    EXPECT_EQ(u.Mana, u.MaxMana + u.AddMana);
    EXPECT_EQ(u.Shield, u.MaxShield + u.AddShield);
    EXPECT_EQ(u.Live, 1);
    EXPECT_EQ(u.DieRegen, DIE_REGEN_NONE);
    EXPECT_EQ(u.STATE, OBJ_STATE_CREATED);
    EXPECT_EQ(u.ShieldRegenTick, Now());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0xF3).size(), 1u) << "the respawn notice";
    gObjStateTimerPass();
    EXPECT_EQ(u.STATE, OBJ_STATE_PRESENT);
}

TEST_F(ObjectStateTest, RespawnOnAMapOfAnotherServerAsksForTheMove)
{
    const StorageLinkReadyForTest storage;
    const int32_t savedCode = gConfigread.ServerCode;
    gConfigread.ServerCode = 3;
    g_MapServerManager.LoadData(dir_.Write("MapServerInfo.xml", R"(<MapServer><ServerList>
        <Server Code="3" Group="2" Initiation="1" IP="127.0.0.1" Port="55901" />
        <Server Code="4" Group="2" Initiation="1" IP="127.0.0.1" Port="55902" />
        </ServerList><ServerMapping><Server Code="3" MoveAble="0" MapNumber="0" DestServerCode="4" />
        </ServerMapping></MapServer>)")
                                    .c_str());
    gMapAttribute.m_Rows[0].RegenOnSamePlace = 1;
    OBJECT_DATA& u = Figures(User(kFirstUser, "alice", 0, 120, 121));
    Kill(u, 2000);
    Advance(3001);
    gObjStateTimerPass();

    EXPECT_EQ(u.MapServerMoveFlag, 1) << "the move request went to the login service";
    EXPECT_TRUE(Logged("[MapServerMng] Request to Move Map Server : (4) - [alice][alice] (0)"));
    EXPECT_EQ(u.DieRegen, DIE_REGEN_DUE) << "the user stays dead here until the move";
    EXPECT_EQ(u.X, 120);

    g_MapServerManager.LoadData(dir_.Write("Empty.xml", "<MapServer><ServerList /></MapServer>").c_str());
    gConfigread.ServerCode = savedCode;
}

TEST_F(ObjectStateTest, RespawnPlaceRules)
{
    MapC[0].m_RegenRect[0] = {130, 130, 131, 131};
    struct Row
    {
        const char* name;
        uint8_t killerType;
        int duelPartner;
        int expectedX;
    };
    const Row rows[] = {
        {"map 0 respawns in its town rectangle", 0, -1, 130},
        {"a duel death with a valid partner stays where it died", KILLER_TYPE_DUEL, kFirstUser + 1, 120},
    };
    for (const Row& row : rows)
    {
        OBJECT_DATA& u = User(kFirstUser, "alice", 0, 120, 120);
        u.KillerType = row.killerType;
        u.DuelPartner = row.duelPartner;
        gObjChooseUserRespawnPlace(u);
        EXPECT_EQ(u.X, row.expectedX) << row.name;
        EXPECT_EQ(u.MapNumber, 0) << row.name;
    }
    // Without a valid partner the duel death takes a free cell within 18 cells.
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 120, 120);
    u.KillerType = KILLER_TYPE_DUEL;
    gObjChooseUserRespawnPlace(u);
    EXPECT_LE(std::abs(u.X - 120), 18);
    EXPECT_LE(std::abs(u.Y - 120), 18);
}

TEST_F(ObjectStateTest, TeleportStartedIsDueAfter100MsAndDoneByKind)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    OBJECT_DATA& wolf = Monster(0, 10, 0, 100, 100);
    OBJECT_DATA& npc = Monster(1, 100, 0, 100, 100, OBJ_NPC);
    for (OBJECT_DATA* o : {&u, &wolf, &npc})
    {
        o->Teleport = TELEPORT_STARTED;
        o->TeleportTick = Now();
        o->X = 110; // the new cell
    }
    wolf.TargetNumber = 3;
    Advance(100);
    for (int i : {kFirstUser, 0, 1})
        gObjStateSetCreate(i);
    EXPECT_EQ(u.Teleport, TELEPORT_STARTED);
    Advance(1);
    for (int i : {kFirstUser, 0, 1})
        gObjStateSetCreate(i);
    EXPECT_EQ(u.Teleport, TELEPORT_NONE) << "users at once";
    EXPECT_EQ(u.TX, 110);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC4, 0xF3).size(), 1u) << "the user's inventory list follows the teleport";
    EXPECT_EQ(wolf.Teleport, TELEPORT_NONE) << "monsters at once";
    EXPECT_EQ(wolf.TargetNumber, -1);
    EXPECT_EQ(npc.Teleport, TELEPORT_DONE) << "others by the next state pass";
    EXPECT_GE(npc.X, 107);
    EXPECT_LE(npc.X, 112);
    gObjStateSetProcess();
    EXPECT_EQ(npc.Teleport, TELEPORT_NONE);
}

TEST_F(ObjectStateTest, TeleportOfADeadObjectIsDropped)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    Kill(u, 60000);
    u.Teleport = TELEPORT_STARTED;
    u.TeleportTick = Now();
    Advance(500);
    gObjStateSetCreate(kFirstUser);
    EXPECT_EQ(u.Teleport, TELEPORT_NONE);
}

TEST_F(ObjectStateTest, MapChangeHandShakePlacesThePlayer)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.RegenOk = REGEN_OK_LOADED;
    u.RegenMapNumber = 3;
    u.RegenMapX = 140;
    u.RegenMapY = 141;
    gObjStateSetCreate(kFirstUser);
    EXPECT_EQ(u.MapNumber, 3);
    EXPECT_EQ(u.X, 140);
    EXPECT_EQ(u.TY, 141);
    EXPECT_EQ(u.STATE, OBJ_STATE_CREATED);
    EXPECT_EQ(u.RegenOk, REGEN_OK_PLACED);
    EXPECT_TRUE(Logged("[gObjStateSetCreate] Regenok [alice][alice], 2"));
    gObjStateSetProcess();
    EXPECT_EQ(u.STATE, OBJ_STATE_PRESENT);
    EXPECT_EQ(u.RegenOk, REGEN_OK_NONE);
}

TEST_F(ObjectStateTest, DeadObjectsThatAreDeletedOrHandedOver)
{
    struct Row
    {
        const char* name;
        int monsterClass;
        std::function<void(OBJECT_DATA&)> setUp;
        int expectedConnected;
        uint8_t expectedDieRegen;
        uint8_t expectedLive;
    };
    const Row rows[] = {
        {"DeleteOnDeath", 10, [](OBJECT_DATA& o) { o.DeleteOnDeath = 1; }, PLAYER_EMPTY, DIE_REGEN_DUE, 0},
        {"Attribute 60", 10, [](OBJECT_DATA& o) { o.Attribute = 60; }, PLAYER_EMPTY, DIE_REGEN_DUE, 0},
        {"class 679", 679, [](OBJECT_DATA&) {}, PLAYER_EMPTY, DIE_REGEN_DUE, 0},
        {"class 504 keeps its slot, revived by its event", 504, [](OBJECT_DATA&) {}, PLAYER_PLAYING, DIE_REGEN_NONE,
         0},
        {"class 560 stays dead", 560, [](OBJECT_DATA&) {}, PLAYER_PLAYING, DIE_REGEN_NONE, 0},
        {"devil square monster goes to its event", 10, [](OBJECT_DATA& o) { o.MapNumber = 9; }, PLAYER_PLAYING,
         DIE_REGEN_DUE, 0},
    };
    for (const Row& row : rows)
    {
        OBJECT_DATA& m = Monster(0, row.monsterClass, 0, 100, 100);
        m.MaxLife = 100;
        row.setUp(m);
        Kill(m, 0);
        m.DieRegen = DIE_REGEN_DUE;
        m.STATE = OBJ_STATE_DEAD_OUT_OF_SIGHT;
        gObjStateSetProcess();
        EXPECT_EQ(m.Connected, row.expectedConnected) << row.name;
        if (row.expectedConnected != PLAYER_EMPTY)
        {
            EXPECT_EQ(m.DieRegen, row.expectedDieRegen) << row.name;
            EXPECT_EQ(m.Live, row.expectedLive) << row.name;
        }
    }
    EXPECT_EQ(gObj[0].Life, 0) << "only class 504-528 get their life back";
}

TEST_F(ObjectStateTest, CloseCountdownSendsFiveNoticesThenCloses)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.CloseCount = 6;
    u.CloseType = 0;
    int notices = 0;
    for (int second = 0; second < 5; ++second)
    {
        ClearSent();
        Seconds(1);
        notices += static_cast<int>(FramesTo(kFirstUser, 0xC1, 0x0D).size());
        EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xF1).empty());
    }
    EXPECT_EQ(notices, 5);
    ClearSent();
    Seconds(1);
    // He has left, and is told so once the storage service confirmed the leave's saves; meanwhile he waits.
    EXPECT_EQ(u.CloseCount, 0);
    EXPECT_EQ(u.Connected, PLAYER_LOGGED);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xF1).empty());
    Seconds(5);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC3, 0xF1).empty());
    EXPECT_EQ(NoticesTo(kFirstUser).size(), 1u) << "told why he still waits, once";
    KestrinSavesConfirmAllForTest();
    EXPECT_EQ(FramesTo(kFirstUser, 0xC3, 0xF1).at(0), (std::vector<uint8_t>{0xC3, 0x05, 0xF1, 0x02, 0x00}));
    EXPECT_FALSE(CloseAnswerWaiting(kFirstUser));
}

TEST_F(ObjectStateTest, ChatLimitEndsWithOneNotice)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.ChatLimitTime = 1;
    int notices = 0;
    for (int second = 0; second < 70; ++second)
    {
        ClearSent();
        Seconds(1);
        u.ResponseTick = Now();
        notices += static_cast<int>(FramesTo(kFirstUser, 0xC1, 0x0D).size());
        if (second == 59)
        {
            EXPECT_EQ(u.ChatLimitTime, 1);
        }
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(u.ChatLimitTime, 0);
    EXPECT_EQ(u.ChatLimitSeconds, 0);
}

TEST_F(ObjectStateTest, ClosingServerRunsNoPass)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.CloseCount = 3;
    u.CloseType = 0;
    u.DialogSeconds = 1;
    gServerClosing = 1;
    Seconds(3);
    EXPECT_EQ(u.CloseCount, 3);
    EXPECT_EQ(u.DialogSeconds, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ObjectStateTest, SlotsThatThePassDeletes)
{
    OBJECT_DATA& stray = User(kFirstUser, "alice", 0, 100, 100);
    stray.m_Index = 9999;
    OBJECT_DATA& moved = User(kFirstUser + 1, "bob", 0, 100, 100);
    moved.m_bMapSvrMoveQuit = 1;
    moved.MapServerLeaveTick = Now();
    Seconds(1);
    EXPECT_EQ(stray.Connected, PLAYER_EMPTY);
    EXPECT_EQ(moved.Connected, PLAYER_PLAYING);
    moved.ResponseTick = Now();
    Advance(29001);
    gObjSecondProc();
    EXPECT_EQ(moved.Connected, PLAYER_EMPTY) << "30 s after leaving for another server";
}

TEST_F(ObjectStateTest, TimeLimitsOfEventObjects)
{
    OBJECT_DATA& field = Monster(0, 708, 0, 100, 100);
    field.LifeSeconds = 2;
    field.SpawnTick = Now();
    OBJECT_DATA& golden = Monster(1, 648, 0, 100, 100);
    golden.SpawnTickLong = Now();
    Seconds(2);
    EXPECT_EQ(field.Live, 1);
    Advance(1);
    gObjSecondProc();
    EXPECT_EQ(field.Live, 0);
    EXPECT_EQ(field.STATE, OBJ_STATE_DYING);
    EXPECT_EQ(field.DieRegen, DIE_REGEN_WAITING);
    EXPECT_EQ(field.SpawnTick, 0u);
    EXPECT_EQ(field.Connected, PLAYER_PLAYING) << "a field is killed, not deleted";
    EXPECT_TRUE(Logged("[MSrenewal][AttrFieldTimeout] FieldClass : [708], FieldIndex : [0]"));
    Advance(600000);
    gObjSecondProc();
    EXPECT_EQ(golden.Connected, PLAYER_EMPTY);
}

TEST_F(ObjectStateTest, IdleConnectionsAreClosedWithTheirLogLine)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.Connected = PLAYER_CONNECTED;
    u.ResponseTick = Now();
    Advance(30000);
    gObjSecondProc();
    EXPECT_FALSE(Logged("Response error after connection causes conclusion"));
    Advance(1);
    gObjSecondProc();
    EXPECT_TRUE(Logged("Response error after connection causes conclusion [6][alice][alice]"));
}

TEST_F(ObjectStateTest, DeathCountdownAndTimedChatBlock)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.DieCountdown = 3;
    u.Life = -5;
    u.Penalty = 2;
    u.PenaltyMask = 1;
    u.BlockChatTime = 1; // long past
    Seconds(2);
    EXPECT_EQ(u.Life, -5);
    EXPECT_EQ(u.Penalty, 0u);
    EXPECT_EQ(u.PenaltyMask, 0);
    EXPECT_EQ(u.BlockChatTime, 0);
    u.ResponseTick = Now();
    Seconds(1);
    EXPECT_EQ(u.Life, 0);
    EXPECT_EQ(u.DieCountdown, 0);
}

// A kicked client that stays connected is reminded once and closed by the server after the grace; one that went
// offline keeps its character, and a running close countdown announces its last second first.
TEST_F(ObjectStateTest, AKickedClientThatStaysIsClosedAfterTheGrace)
{
    struct Row
    {
        const char* name;
        std::function<void(OBJECT_DATA&)> setUp;
        int closedAfterSeconds; // -1: never within the rows' ten seconds
    };
    const Row rows[] = {
        {"a playing user", [](OBJECT_DATA&) {}, 6},
        {"a user at the character list", [](OBJECT_DATA& o) { o.Connected = PLAYER_LOGGED; }, 6},
        {"a ban's countdown runs out first", [](OBJECT_DATA& o) { o.CloseCount = 8; }, 8},
        {"an offline shop", [](OBJECT_DATA& o) { o.OffTrade = 1; }, -1},
        {"an offline leveller", [](OBJECT_DATA& o) { o.OffLevel = 1; }, -1},
    };
    const std::vector<uint8_t> leave{0xC1, 0x04, 0xFA, 0xA6};
    for (const Row& row : rows)
    {
        OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
        u.Socket = 9;
        row.setUp(u);
        GCAntiHackKickSend(kFirstUser);
        ClearSent();
        log_->Clear();
        int closedAt = -1;
        for (int second = 1; second <= 10 && closedAt < 0; ++second)
        {
            u.ResponseTick = Now();
            Seconds(1);
            if (u.Socket < 0)
                closedAt = second;
        }
        EXPECT_EQ(closedAt, row.closedAfterSeconds) << row.name;
        if (closedAt < 0)
            continue;
        EXPECT_TRUE(Logged("[alice][alice][] kicked ")) << row.name;
        EXPECT_TRUE(Logged("still connected: the server closes the connection")) << row.name;
        // A user in play is reminded each second past the grace, up to the close.
        if (u.Connected == PLAYER_PLAYING)
        {
            EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xFA),
                      std::vector<std::vector<uint8_t>>(static_cast<size_t>(closedAt - 5), leave))
                << row.name;
        }
    }
}

// A user left at character selection past the setting is told so and asked to leave, each second from then; one
// whose list was never sent (no stamp) is not.
TEST_F(ObjectStateTest, IdleAtCharacterSelectionIsSentAway)
{
    const int32_t saved = gConfigArdo.DelayTimeAFKSelectChar;
    gConfigArdo.DelayTimeAFKSelectChar = 5000;
    OBJECT_DATA& selecting = User(kFirstUser, "alice", 0, 100, 100);
    selecting.Connected = PLAYER_LOGGED;
    selecting.CharListTick = Now();
    OBJECT_DATA& unlisted = User(kFirstUser + 1, "bob", 0, 100, 100);
    unlisted.Connected = PLAYER_LOGGED;
    const std::vector<uint8_t> leave{0xC1, 0x04, 0xFA, 0xA6};
    Advance(5000);
    gObjSecondProc();
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0xFA).empty()) << "not past the limit yet";
    for (int second = 0; second < 2; ++second)
    {
        ClearSent();
        Advance(1000);
        selecting.ResponseTick = unlisted.ResponseTick = Now();
        gObjSecondProc();
        ASSERT_EQ(FramesTo(kFirstUser, 0xC1, 0xFA).size(), 1u) << second;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xFA)[0], leave);
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x0D).size(), 1u);
        EXPECT_TRUE(FramesTo(kFirstUser + 1, 0xC1, 0xFA).empty());
    }
    EXPECT_TRUE(Logged("[SELECT CHARACTER] Anti AFK: Disconnected"));
    gConfigArdo.DelayTimeAFKSelectChar = saved;
}
