// The registration table: who reacts to each moment the object code raises, in the order the moment's steps run.
// Each list's order is written here once; the object code raises the moment and names none of them.
#include "world/data/moments.h"

#include "world/events/world/bomb_hunt.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/vyr_rummy.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/player_records.h"

// A character leaves the world.
constinit NotifyMoment<OBJECT_DATA&> gMomentLogOut = {
    LastManStandingOnLogOut,
    gObjRunCloseExits,
    [](OBJECT_DATA& obj) { gObjLogChaosBoxItems(&obj); },
    VyrRummyOnLogOut,
    BombHuntOnLogOut,
};
