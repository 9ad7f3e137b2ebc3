#include "world/objects/offline_disconnect.h"

#include "world/base/client_engine.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

namespace
{
// One pass over the user slots: those in the one mode and not the other are saved, leave that mode, are
// deleted and closed.
void DisconnectOffline(int32_t OBJECT_DATA::*mode, int32_t OBJECT_DATA::*other)
{
    const int end = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < end; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected <= PLAYER_EMPTY || o.Type != OBJ_USER || o.*other != 0 || o.*mode != 1)
            continue;
        GJSetCharacterInfo(&o, i, 0);
        o.*mode = 0;
        gObjDel(i);
        CloseClient(i);
    }
}
} // namespace

void gObjDisconnectOffTraders()
{
    DisconnectOffline(&OBJECT_DATA::OffTrade, &OBJECT_DATA::OffLevel);
}

void gObjDisconnectOffLevelers()
{
    DisconnectOffline(&OBJECT_DATA::OffLevel, &OBJECT_DATA::OffTrade);
}
