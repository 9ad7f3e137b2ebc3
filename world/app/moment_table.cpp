// The registration table: who reacts to each moment the object code raises, in the order the moment's steps run.
// Each list's order is written here once; the object code raises the moment and names none of them.
#include "world/data/moments.h"

#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/vyr_rummy.h"
#include "world/objects/player_records.h"

#include "world/events/siege/castle_siege.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/world/kalima_gate.h"
#include "world/events/world/raklion.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"

// A user leaves a map. A gate move's party release on the doppelganger and imperial maps follows the list.
constinit NotifyMoment<OBJECT_DATA&, int> gMomentLeaveMap = {
    BloodCastleOnLeaveMap,
    IllusionTempleOnLeaveMap,
    DevilSquareFinalOnLeaveMap,
    DoppelgangerOnLeaveMap,
};

// A character leaves the world.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogOut = {
    LastManStandingOnLogOut,
    [](OBJECT_DATA& obj) { gMomentLeaveMap.Raise(obj, kLeavesTheWorld); },
    [](OBJECT_DATA& obj) { gObjLogChaosBoxItems(&obj); },
    VyrRummyOnLogOut,
    BombHuntOnLogOut,
};

// A character enters the world. The boss zone's buff and the billing count sit between the boss zone's state
// and the golden invasion.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogIn = {
    DragonEventOnLogIn,
    CastleSiegeOnLogIn,
    FereaBossZoneOnLogIn,
    gObjSetBossZoneBuff,
    [](OBJECT_DATA& obj) { gObjCountBillingKind(obj.m_Index, 1); },
    EledoradoEventOnLogIn,
};

// A user enters a map by a gate move.
constinit NotifyMoment<OBJECT_DATA&> gMomentEnterMap = {
    DevilSquareFinalOnEnterMap,
};

// May a user go there by a gate move. The mount and flight rules sit between the castle entrance and Raklion;
// the Kalima gate never refuses but goes once he leaves Kalima, before the VIP rule can still refuse.
constinit AskMoment<MoveRefusal, OBJECT_DATA&, int, int, int> gMomentMayMoveThere = {
    CastleSiegeMayMoveThere,
    gObjMountRefusal,
    RaklionMayMoveThere,
    KalimaGateOnMoveThere,
};

// May a user take a warp.
constinit AskMoment<MoveRefusal, OBJECT_DATA&, int> gMomentMayWarpThere = {
    CastleSiegeSyncMayWarpThere,
};
