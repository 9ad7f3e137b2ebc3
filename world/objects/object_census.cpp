#include "world/objects/object_census.h"

#include "world/data/object_table.h"
#include "world/data/user_data.h"

std::atomic<int32_t> gObjOtherObjectCount{0};

void gObjCountObjects()
{
    int32_t users = 0;
    int32_t others = 0;
    const int32_t count = ObjectTableCount();
    for (int32_t i = 0; gObj != nullptr && i < count; ++i)
    {
        const OBJECT_DATA& obj = gObj[i];
        if (obj.Connected == PLAYER_EMPTY)
            continue;
        // A bot stands in a user slot but never counts against PlayerCount.
        const bool bot = obj.Type == OBJ_USER && obj.lpUserData != nullptr && obj.lpUserData->IsBot != 0;
        if (obj.Type == OBJ_USER && !bot)
            ++users;
        else
            ++others;
    }
    ConnectedUserCount = users;
    gObjOtherObjectCount = others;
}
