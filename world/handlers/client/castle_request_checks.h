#pragma once
// What every castle-siege client handler checks first: a playing user with his record, and a frame that
// carries what the handler reads.
#include "common/log.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

inline bool CastlePlayingUser(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER && gObj[index].lpUserData != nullptr;
}

inline bool CastleFrameLongEnough(const char* handler, int length, int needed, int index)
{
    if (length >= needed)
        return true;
    gLog.LogAddColor(LOG_RED, "[CastleSiege] %s() - frame of %d bytes is shorter than %d (index %d)", handler, length,
                     needed, index);
    return false;
}
