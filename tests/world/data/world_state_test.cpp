#include "world/data/world_state.h"

#include "tests/world/events/scheduled_event_fixture.h"
#include "tests/world/store_reset.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/crywolf.h"
#include "world/events/siege/crywolf_altar.h"
#include "world/events/world/exp_event.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/raklion.h"
#include "world/handlers/links/crywolf_answers.h"
#include "world/objects/object_queries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
constexpr int kStatueClass = 283;

// The crywolf result relayed by the storage service: state 4, defended, benefit on, chaos rate 7.
void RelayCrywolfResult()
{
    uint8_t relay[40] = {0xC1, 40, 0xB0, 0x01};
    const int32_t values[9] = {4, 0, 1, 1, 7, 50, 90, 80, 0};
    std::memcpy(relay + 4, values, sizeof values);
    DGCrywolfSyncRecv(relay, sizeof relay);
}

void ResetEvents()
{
    g_CastleSiege.Clear();
    RebuildStores(g_CastleSiegeSync);
    g_Crywolf = CCrywolf{};
    g_CrywolfSync = CCrywolfSync{};
    CCrywolfAltar::Altars = {};
    g_ArcaBattle = CArcaBattle{};
    g_Raklion = CRaklion{};
    g_LastManStanding = CLastManStanding();
    g_ExpEvent = CExpEvent();
}
} // namespace

class WorldStateTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        savedBlock_ = gConfigArdo.EnableAttackBlockInSafeZone;
        ResetEvents();
    }
    void TearDown() override
    {
        ResetEvents();
        gConfigArdo.EnableAttackBlockInSafeZone = savedBlock_;
        ScheduledEventTest::TearDown();
    }

    uint8_t savedBlock_ = 0;
};

// What an event runs to change its state is what every reader of the record sees, with no copy between them.
TEST_F(WorldStateTest, AnEventsOwnStepIsSeenThroughTheRecord)
{
    const struct
    {
        const char* name;
        std::function<void()> step;
        std::function<int()> read;
        int before;
        int after;
    } cases[] = {
        {"the castle siege enters a state", [] { g_CastleSiege.SetState(CASTLESIEGE_STATE_IDLE_3, 0); },
         [] { return gWorldState.castleSiege.State; }, CASTLESIEGE_STATE_NONE, CASTLESIEGE_STATE_IDLE_3},
        {"the crywolf defence enters a state", [] { g_Crywolf.SetState(CRYWOLF_STATE_NOTIFY_1); },
         [] { return gWorldState.crywolf.EventState; }, CRYWOLF_STATE_NONE, CRYWOLF_STATE_NOTIFY_1},
        {"the relayed crywolf result", RelayCrywolfResult, [] { return gWorldState.crywolfSync.PlusChaosRate; }, 0,
         7},
        {"the relayed result's rule for Kundun", RelayCrywolfResult,
         [] { return int{gWorldState.crywolf.KundunRefillOff}; }, 0, 1},
        {"the obelisk war enters a state", [] { g_ArcaBattle.SetState(3); },
         [] { return gWorldState.arcaBattle.State; }, 0, 3},
        {"Raklion enters a state", [] { g_Raklion.SetState(RAKLION_STATE_STANDBY); },
         [] { return gWorldState.raklion.State; }, RAKLION_STATE_IDLE, RAKLION_STATE_STANDBY},
        {"the boss battle enters its detail state", [] { g_Raklion.BattleOfSelupan.SetState_STANDBY(); },
         [] { return gWorldState.raklionBattle.DetailState; }, RAKLION_BATTLE_NONE, RAKLION_BATTLE_STANDBY},
    };
    for (const auto& c : cases)
    {
        ResetEvents();
        EXPECT_EQ(c.read(), c.before) << c.name;
        c.step();
        EXPECT_EQ(c.read(), c.after) << c.name;
    }
}

// A reader of the world's objects decides by the siege state it reads from the record.
TEST_F(WorldStateTest, ACastleStatueIsAttackableOnlyInTheBattleTheSiegeEntered)
{
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    gConfigArdo.EnableAttackBlockInSafeZone = 0;
    OBJECT_DATA& statue = Monster(1, kStatueClass, 0, 10, 10);
    g_CastleSiege.State = CASTLESIEGE_STATE_STARTSIEGE;
    EXPECT_EQ(gObjIsAttackableTarget(&statue), 1) << "the battle runs";
    g_CastleSiege.SetState(CASTLESIEGE_STATE_IDLE_3, 0);
    EXPECT_EQ(gObjIsAttackableTarget(&statue), 0) << "the siege left the battle";
    gConfigread.ServerType = 0;
}

// A fixture that resets the event object resets the event's part of the record with it.
TEST_F(WorldStateTest, ResettingAnEventResetsItsPart)
{
    const struct
    {
        const char* name;
        std::function<void()> step;
        std::function<void()> reset;
        std::function<int()> read;
        int start;
    } cases[] = {
        {"a cleared castle siege", [] { g_CastleSiege.SetState(CASTLESIEGE_STATE_IDLE_3, 0); },
         [] { g_CastleSiege.Clear(); }, [] { return gWorldState.castleSiege.State; }, CASTLESIEGE_STATE_NONE},
        {"a rebuilt castle sync", [] { g_CastleSiegeSync.TaxRateChaos = 3; },
         [] { RebuildStores(g_CastleSiegeSync); }, [] { return gWorldState.castleSiegeSync.TaxRateChaos; }, 0},
        {"a new crywolf defence", [] { g_Crywolf.SetState(CRYWOLF_STATE_NOTIFY_1); }, [] { g_Crywolf = CCrywolf{}; },
         [] { return gWorldState.crywolf.EventState; }, CRYWOLF_STATE_NONE},
        {"a new crywolf result", RelayCrywolfResult, [] { g_CrywolfSync = CCrywolfSync{}; },
         [] { return gWorldState.crywolfSync.Occupation; }, 1},
        {"emptied altars", [] { CCrywolfAltar::Altars[2].Contractor = 9; }, [] { CCrywolfAltar::Altars = {}; },
         [] { return gWorldState.crywolfAltars[2].Contractor; }, -1},
        {"a new obelisk war", [] { g_ArcaBattle.SetState(3); }, [] { g_ArcaBattle = CArcaBattle{}; },
         [] { return gWorldState.arcaBattle.State; }, 0},
        {"a new obelisk war's obelisks", [] { g_ArcaBattle.ObeliskStates[1].AuraState = 2; },
         [] { g_ArcaBattle = CArcaBattle{}; }, [] { return gWorldState.arcaBattle.ObeliskStates[1].AuraState; }, 0},
        {"a new Raklion", [] { g_Raklion.SetState(RAKLION_STATE_STANDBY); }, [] { g_Raklion = CRaklion{}; },
         [] { return gWorldState.raklion.State; }, RAKLION_STATE_IDLE},
        {"a new Raklion's boss battle", [] { g_Raklion.BattleOfSelupan.SetState_STANDBY(); },
         [] { g_Raklion = CRaklion{}; }, [] { return gWorldState.raklionBattle.DetailState; }, RAKLION_BATTLE_NONE},
        {"a new last man standing", [] { g_LastManStanding.MapNumber = 6; },
         [] { g_LastManStanding = CLastManStanding(); }, [] { return gWorldState.lastManStanding.MapNumber; }, -1},
        {"a new experience event", [] { g_ExpEvent.ExpBonus = 1.5f; }, [] { g_ExpEvent = CExpEvent(); },
         [] { return static_cast<int>(gWorldState.expEvent.ExpBonus * 2); }, 0},
    };
    for (const auto& c : cases)
    {
        c.step();
        ASSERT_NE(c.read(), c.start) << c.name;
        c.reset();
        EXPECT_EQ(c.read(), c.start) << c.name;
    }
}
