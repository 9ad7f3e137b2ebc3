// Who reacts when a second passes: the events' steps of a monster, of an NPC and of a user in the per-second
// pass, each in its place among the object's own steps.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "world/events/instanced/illusion_temple.h"
#include "world/events/siege/battle_soccer.h"
#include "world/events/siege/crywolf.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kundun_event.h"
#include "world/events/world/nixies_lake.h"
#include "world/objects/object_state.h"
#include "world/objects/buff_operations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
class SecondPassOrderTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        savedServerType_ = gConfigread.ServerType;
        std::snprintf(gConfigread.CharSaveLogPath, sizeof(gConfigread.CharSaveLogPath), "%s",
                      dir_.File("charsave").c_str());
        // 17 the town's gate, 522 the way out of the nixies lake's boss zone
        LoadGates(Gate(17, 1, 17, 60, 17, 60) + Gate(522, 1, 22, 60, 22, 60));
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        Reset();
        gConfigread.ServerType = savedServerType_;
        GateTest::TearDown();
    }
    static void Reset()
    {
        g_KundunEvent.HPSec = 0;
        g_InvasionManager.Enable = 0;
        g_Crywolf.EventState = CRYWOLF_STATE_NONE;
        g_NixiesLakeBossZone.SecondsLeft = 0;
        if (CIllusionTempleProcess_Renewal* temple = g_IllusionTempleEvent.TempleOfMap(45))
            temple->Users[0] = ITR_USER_SLOT{};
        if (groundMade_)
            DeleteBattleSoccerGround();
        groundMade_ = false;
    }
    // The soccer ground of the arena, made for the test when the world has none.
    static void MakeGround()
    {
        if (BattleSoccerGround() != nullptr)
            return;
        CreateBattleSoccerGround();
        groundMade_ = true;
    }

    EffectTrace trace_;
    int32_t savedServerType_ = 0;
    static inline bool groundMade_ = false;
};
} // namespace

// A monster's or NPC's second: each class has its own step, and the first that ends the object's second ends it.
TEST_F(SecondPassOrderTest, TheEventsStepsOfAMonsterAndAnNpcEachSecond)
{
    constexpr int siege = SERVER_TYPE_CASTLE_SIEGE;
    const struct Case
    {
        const char* name;
        int monsterClass;
        uint16_t type;
        int map;
        int serverType;
        std::function<void(OBJECT_DATA&)> setUp;
        std::vector<std::string> heads;
        int connected;
        double life;
        uint8_t live;
    } cases[] = {
        {"kundun refills its life by the event's rate", 275, OBJ_MONSTER, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             g_KundunEvent.HPSec = 7;
             o.Life = 50;
         },
         {}, 3, 57, 1},
        {"the siege's guardian statue", 283, OBJ_MONSTER, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
        {"the siege's life stone", 278, OBJ_MONSTER, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
        {"the siege's guardian", 285, OBJ_MONSTER, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
        {"a monster of a long life runs out", 647, OBJ_MONSTER, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) { o.SpawnTickLong = 1; }, {}, 0, 100, 0},
        {"the invasion's golden monster runs out", 653, OBJ_MONSTER, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) { o.SpawnTick = 1; },
         {"log: [ColossusEvent][GoldMonsterTimeout] MonsterClass : [653], MonsterIndex : [0], Map[0], X[100], Y[100]"},
         0, 100, 0},
        {"the golden monster of an enabled invasion stays", 653, OBJ_MONSTER, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             g_InvasionManager.Enable = 1;
             o.SpawnTick = 1;
         },
         {}, 3, 100, 1},
        {"the pet event's golden monster runs out", 674, OBJ_MONSTER, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             o.Attribute = 60;
             o.SpawnTick = 1;
         },
         {"log: [PetEvent][GoldMonsterTimeout] MonsterClass : [674], MonsterIndex : [0], Map[0], X[100], Y[100]"},
         0, 100, 0},
        {"an attribute field runs out", 708, OBJ_MONSTER, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) { o.SpawnTick = 1; },
         {"log: [MSrenewal][AttrFieldTimeout] FieldClass : [708], FieldIndex : [0], Map[0], X[100], Y[100]"}, 3, 100,
         0},
        {"the siege's cannon tower", 288, OBJ_MONSTER, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
        {"crywolf's altar while its battle runs", 205, OBJ_NPC, 34, siege,
         [](OBJECT_DATA&) { g_Crywolf.EventState = 3; }, {}, 3, 100, 1},
        {"the castle's crown", 216, OBJ_NPC, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
        {"the crown's switch", 217, OBJ_NPC, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
        {"a siege weapon", 221, OBJ_NPC, 30, siege, [](OBJECT_DATA&) {}, {}, 3, 100, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& m = Monster(0, c.monsterClass, c.map, 100, 100, c.type);
        m.MaxLife = 100;
        m.Life = 100;
        c.setUp(m);
        Advance(1800001);
        trace_.Clear();
        gObjSecondProc();
        const auto heads = trace_.Heads();
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(m.Connected, c.connected);
        if (c.connected != PLAYER_EMPTY)
        {
            EXPECT_EQ(m.Life, c.life);
            EXPECT_EQ(m.Live, c.live);
        }
        Reset();
    }
}

// A user's second: the events' steps among his own, the frames in the order they go out.
TEST_F(SecondPassOrderTest, TheEventsStepsOfAUserEachSecondInTheirPlaces)
{
    // a gate move's frames: the map change, the party list, the buff list
    const std::vector<std::string> moved = {"client 6: C3 0B 1C 00", "client 6: C2 00 41 12", "client 6: C1 18 F8 07"};
    const std::string hidden = "client 6: C1 06 F3 22"; // a hidden game master's frame ends his second
    const struct Case
    {
        const char* name;
        int map;
        int x;
        int y;
        std::function<void(OBJECT_DATA&)> setUp;
        std::vector<std::string> heads;
        int toMap;
    } cases[] = {
        {"a user's plain second", 0, 100, 100, [](OBJECT_DATA&) {}, {}, 0},
        {"a timed skill of the illusion temple runs out after his delayed move's count, before a hidden game "
         "master's frame",
         45, 100, 100,
         [](OBJECT_DATA& o) {
             o.IllusionTempleSlot = 0;
             ITR_USER_SLOT& slot = g_IllusionTempleEvent.TempleOfMap(45)->Users[0];
             slot.User = o.m_Index;
             slot.ProtectionSeconds = 1;
             o.DelayedMoveCountdown = 3;
             o.Authority = 2;
         },
         {"client 6: C1 1B 0D 01", "client 6: C1 08 BF 63", hidden}, 45},
        {"the nixies lake's boss zone sends him out once a minute, before a hidden game master's frame", NIXIE_MAP, 20,
         210,
         [](OBJECT_DATA& o) {
             o.BossZoneSeconds = 59;
             o.Authority = 2;
         },
         Joined({{"log: [NixiesLake][LeaveBossZone] 5minute Time Over Boss Die. get out hero",
                  "log: [MoveMap][hero][hero] : (Before:Map:113 X:20 Y:210) -> (New Map:1 X:22 Y:60)"},
                 moved,
                 {"client 6: C1 04 76 09", hidden}}),
         1},
        {"the nixies lake's boss zone while its boss lives", NIXIE_MAP, 20, 210,
         [](OBJECT_DATA& o) {
             o.BossZoneSeconds = 59;
             g_NixiesLakeBossZone.SecondsLeft = 30;
         },
         {}, NIXIE_MAP},
        {"the soccer ground sends away a user who plays no match", 6, 60, 150, [](OBJECT_DATA&) { MakeGround(); },
         Joined({{"log: [MoveMap][hero][hero] : (Before:Map:6 X:60 Y:150) -> (New Map:1 X:17 Y:60)"}, moved}), 1},
        {"a hidden game master stays on the soccer ground", 6, 60, 150,
         [](OBJECT_DATA& o) {
             MakeGround();
             o.Authority = 2;
         },
         {hidden}, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& u = User(kFirstUser, "hero", c.map, c.x, c.y);
        u.Level = 50;
        c.setUp(u);
        Advance(1000);
        u.ResponseTick = u.SaveTick = Now();
        trace_.Clear();
        gObjSecondProc();
        const auto heads = trace_.Heads();
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(u.MapNumber, c.toMap);
        Reset();
    }
}
