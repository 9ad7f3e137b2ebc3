#include "world/objects/map_server_world.h"

#include "world/base/config_read.h"
#include "world/data/object_table.h"

namespace
{
int16_t OwnServerCode()
{
    return static_cast<int16_t>(gConfigread.ServerCode);
}

bool PlayingUserMap(int index, int& map)
{
    if (!gObjIsConnected(index))
        return false;
    map = gObj[index].MapNumber;
    return true;
}

const MapServerWorldHooks kHooks{&OwnServerCode, &PlayingUserMap};
} // namespace

const MapServerWorldHooks& WorldMapServerHooks()
{
    return kHooks;
}
