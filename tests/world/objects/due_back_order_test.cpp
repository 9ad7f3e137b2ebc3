// Who reacts when a dead object is due back: which event takes a dead monster or NPC instead of its respawn,
// where each event map sends a dead user back and what that event does as he goes, and what the events show
// him once he stands on his respawn cell.
#include "gate_fixture.h"
#include "tests/world/objects/effect_trace.h"

#include "world/events/instanced/devil_square_final.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/tvt_event.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/objects/object_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
class DueBackOrderTest : public GateTest
{
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        savedServerType_ = gConfigread.ServerType;
        // the death maps that respawn on their own regen cell, and the temple's town: one cell each
        for (int map : kRegenMaps)
        {
            if (map != 0)
            {
                ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "m" + std::to_string(map) + ".att"));
            }
            MapRegenRect (&rects)[MAX_NUMBER_MAP] = MapC[map].m_RegenRect;
            savedRects_.emplace_back(std::begin(rects), std::end(rects));
            rects[0] = rects[map] = {130, 130, 131, 131};
        }
        // every respawn gate leads to its own cell of map 1 (the siege field's two to the field): x is the gate's
        // number less 300, or the number
        std::string gates;
        for (int gate : {22, 50, 100, 105, 106, 118, 137, 148, 154, 287, 417, 426, 503})
        {
            const int x = gate > 300 ? gate - 300 : gate;
            gates += Gate(gate, gate == 100 || gate == 105 ? 30 : 1, x, 60, x, 60);
        }
        LoadGates(gates);
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        gConfigread.ServerType = savedServerType_;
        for (size_t i = 0; i < savedRects_.size(); ++i)
            std::copy(savedRects_[i].begin(), savedRects_[i].end(), MapC[kRegenMaps[i]].m_RegenRect);
        g_Crywolf.EventState = CRYWOLF_STATE_NONE;
        g_CastleSiege.State = CASTLESIEGE_STATE_NONE;
        DragonEvent.reset();
        gEledoradoEvent.DerconActive = 0;
        g_TvTEvent.Arenas[0] = TvTArena{};
        g_DevilSquareFinal.Enable = 0;
        g_DevilSquareFinal.DayType = 0;
        g_DevilSquareFinal.Users[0] = DSF_USER_SLOT{};
        GateTest::TearDown();
    }
    // The object lies dead and its respawn is due on this pass.
    static void DueBack(OBJECT_DATA& o)
    {
        o.Live = 0;
        o.Life = 0;
        o.STATE = OBJ_STATE_DEAD_OUT_OF_SIGHT;
        o.DieRegen = DIE_REGEN_DUE;
    }

    EffectTrace trace_;
    int32_t savedServerType_ = 0;
    static constexpr int kRegenMaps[] = {0, 34, 79};
    std::vector<std::vector<MapRegenRect>> savedRects_;
};
} // namespace

// A dead monster or NPC: the first rule that takes it decides, the rest are not asked; an object none takes
// comes back where it was placed.
TEST_F(DueBackOrderTest, TheEventsThatTakeADeadMonsterInsteadOfItsRespawn)
{
    constexpr uint8_t none = DIE_REGEN_NONE, waiting = DIE_REGEN_WAITING, due = DIE_REGEN_DUE;
    const struct Case
    {
        const char* name;
        int monsterClass;
        int map;
        int serverType;
        std::function<void(OBJECT_DATA&)> setUp;
        std::vector<std::string> heads;
        int connected;
        uint8_t dieRegen;
    } cases[] = {
        {"the devil square takes its maps' monsters", 10, 9, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) { o.EventByte = 200; }, {"log: [DevilSquare] Invalid DevilSquareIndex [200]"}, 3, due},
        {"the devil square deletes one of no spot", 10, 32, SERVER_TYPE_NORMAL, [](OBJECT_DATA& o) { o.PosNum = -1; },
         {}, 0, due},
        {"the tournament arena takes its monsters", 10, 102, SERVER_TYPE_BATTLEFIELD,
         [](OBJECT_DATA& o) { o.PosNum = -1; }, {}, 3, due},
        {"crywolf keeps its monsters dead while its battle runs", 10, 34, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA&) { g_Crywolf.EventState = 3; }, {}, 3, due},
        {"crywolf's map out of battle", 10, 34, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) { g_Crywolf.EventState = 2; }, {},
         3, waiting},
        {"kanturu keeps its monsters", 10, 39, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, {}, 3, due},
        {"kanturu's map on the siege world", 10, 39, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA&) {}, {}, 3, waiting},
        {"a monster AI group brings its member back", 10, 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             o.CurrentAI = 1;
             o.AIRegenType = 1;
         },
         {}, 3, due},
        {"the castle's gate monsters go", 131, 11, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, {}, 0, due},
        {"the doppelganger's treasure box", 541, 82, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             o.DoppelgangerRoom = 0;
             o.DoppelgangerSlot = 0;
         },
         {"log: [DoppelgangerRenewal] Delete TreasureBox Success [82][0][541]"}, 3, due},
        {"the devil square asked before the doppelganger", 542, 9, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) { o.EventByte = 200; }, {"log: [DevilSquare] Invalid DevilSquareIndex [200]"}, 3, due},
        {"a siege monster of attribute 61", 10, 0, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA& o) { o.Attribute = 61; },
         {}, 0, due},
        {"a buff field", 10, 0, SERVER_TYPE_NORMAL, [](OBJECT_DATA& o) { o.Attribute = 65; }, {}, 3, due},
        {"the siege's mercenary", 286, 0, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {},
         {"log: [CastleSiege] Mercenary is broken [0] - [0]"}, 0, due},
        {"the siege's life stone", 278, 30, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA&) {},
         {"log: [CastleSiege] LifeStone is broken - []"}, 0, due},
        {"a life stone elsewhere than the siege world", 278, 30, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, {}, 3,
         waiting},
        {"an imperial guardian monster gets its life back", 504, 69, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, {}, 3,
         none},
        {"an obelisk stays dead", 590, 0, SERVER_TYPE_OBELISK_WAR, [](OBJECT_DATA&) {}, {}, 3, none},
        {"a plain monster none takes", 10, 0, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, {}, 3, waiting},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        const uint16_t type = c.monsterClass == 286 ? OBJ_NPC : OBJ_MONSTER;
        OBJECT_DATA& m = Monster(0, c.monsterClass, c.map, 100, 100, type);
        m.MaxLife = 100;
        c.setUp(m);
        DueBack(m);
        trace_.Clear();
        gObjStateSetProcess();
        const auto heads = trace_.Heads();
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(m.Connected, c.connected);
        EXPECT_EQ(m.DieRegen, c.dieRegen);
        g_Crywolf.EventState = CRYWOLF_STATE_NONE;
    }
}

// A dead user: where his death map sends him and what its event does as he goes, then what the events show him
// on his respawn cell.
TEST_F(DueBackOrderTest, WhereEachEventMapSendsADeadUserAndWhatHeIsShownThere)
{
    // the respawn itself: the respawn notice, the party list, the buff list
    const std::vector<std::string> back = {"client 6: C3 28 F3 04", "client 6: C2 00 41 12", "client 6: C1 18 F8 07"};
    constexpr int anyCell = -1; // a town's regen area draws the cell
    const struct Case
    {
        const char* name;
        int map;
        int serverType;
        std::function<void(OBJECT_DATA&)> setUp;
        std::vector<std::string> heads;
        int toMap;
        int toX;
    } cases[] = {
        {"a plain death map", 0, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, back, 0, 130},
        {"the team match sends its player through his team's gate", 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             TvTArena& arena = g_TvTEvent.Arenas[0];
             arena.Frame.State = TVT_STATE_PLAYING;
             arena.EventMap = 0;
             arena.BlueGate = 105;
             arena.Players[0] = {o.m_Index, TVT_TEAM_BLUE, 0, 0};
         },
         back, 30, 105},
        {"the devil square tells him his score", 9, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {},
         Joined({{"client 6: C1 1A 0D 01"}, back}), 3, anyCell},
        {"the chaos castle", 18, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, back, 2, anyCell},
        {"the siege's field while the battle runs", 30, SERVER_TYPE_CASTLE_SIEGE,
         [](OBJECT_DATA&) { g_CastleSiege.State = 7; },
         Joined({back, {"client 6: C1 05 B2 17", "client 6: C1 05 B2 19", "client 6: C1 06 B2 1E"}}), 30, 100},
        {"the siege's field out of battle", 30, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA&) {},
         Joined({back, {"client 6: C1 05 B2 17"}}), 30, 100},
        {"the land of trials", 31, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA&) {}, back, 1, 106},
        {"crywolf after its battle", 34, SERVER_TYPE_CASTLE_SIEGE, [](OBJECT_DATA&) { g_Crywolf.EventState = 4; },
         back, 1, 118},
        {"crywolf otherwise", 34, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) { g_Crywolf.EventState = 4; },
         back, 34, 130},
        {"kanturu", 39, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, back, 1, 137},
        {"the illusion temple sends one of no team to its town", 45, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {},
         back, 79, 130},
        {"raklion", 58, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, back, 1, 31},
        {"the imperial fortress tells him his mission failed", 69, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) { o.EventMapPoints = 7; },
         Joined({{"client 6: C1 0C F7 06", "client 6: C1 1B 0D 00"}, back}), 1, 22},
        {"the doppelganger", 82, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {},
         Joined({{"log: [DoppelgangerRenewal] UserDie MoveMap [hero][hero]"}, back}), 1, 203},
        {"the obelisk war", 92, SERVER_TYPE_OBELISK_WAR, [](OBJECT_DATA&) {}, back, 1, 126},
        {"the obelisk map elsewhere", 92, SERVER_TYPE_NORMAL, [](OBJECT_DATA&) {}, back, 1, 126},
        {"the tournament's town shows its results", 79, SERVER_TYPE_BATTLEFIELD,
         [](OBJECT_DATA& o) {
             g_DevilSquareFinal.Enable = 1;
             g_DevilSquareFinal.DayType = 1;
             g_DevilSquareFinal.Users[0].Index = o.m_Index;
             std::snprintf(g_DevilSquareFinal.Users[0].Name, sizeof g_DevilSquareFinal.Users[0].Name, "%s", "hero");
         },
         {"client 6: C3 28 F3 04",
          "log: [UBF][gObjViewportListProtocolCreate_2][Name Setting Failed] (6) ID : hero, Name: hero)",
          "client 6: C2 00 41 12", "client 6: C1 18 F8 07", "client 6: C1 54 DB 06"},
         79, 130},
        {"the dragon invasion and the golden invasion on his map, a game master's mark", 0, SERVER_TYPE_NORMAL,
         [](OBJECT_DATA& o) {
             DragonEvent = std::make_unique<CDragonEvent>();
             DragonEvent->State = 2;
             DragonEvent->MapNumber = 0;
             gEledoradoEvent.DerconActive = 1;
             for (int32_t& held : gEledoradoEvent.DerconMap)
                 held = -1;
             gEledoradoEvent.DerconMap[1] = 0;
             o.Authority = 32;
         },
         Joined({back, {"client 6: C1 05 0B 01", "client 6: C1 05 0B 01"}}), 0, 130},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& u = User(kFirstUser, "hero", c.map, 100, 100);
        u.MaxLife = 100;
        u.Level = 50;
        c.setUp(u);
        DueBack(u);
        trace_.Clear();
        gObjStateSetProcess();
        const auto heads = trace_.Heads();
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(u.MapNumber, c.toMap);
        if (c.toX != anyCell)
        {
            EXPECT_EQ(u.X, c.toX);
        }
        EXPECT_EQ(u.EventMapPoints, 0);
        EXPECT_EQ(u.DieRegen, DIE_REGEN_NONE);
        EXPECT_EQ(u.STATE, OBJ_STATE_CREATED);
        g_Crywolf.EventState = CRYWOLF_STATE_NONE;
        g_CastleSiege.State = CASTLESIEGE_STATE_NONE;
        g_TvTEvent.Arenas[0] = TvTArena{};
        DragonEvent.reset();
        gEledoradoEvent.DerconActive = 0;
        g_DevilSquareFinal.Enable = 0;
    }
}
