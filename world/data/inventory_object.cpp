#include "world/data/inventory_object.h"

#include "world/base/config_read.h"

OBJECT_DATA* InventoryUser(int aIndex)
{
    if (gObj == nullptr || aIndex < gConfigread.FirstUserIndex || aIndex >= gConfigread.TotalObjectCount)
        return nullptr;
    return &gObj[aIndex];
}

bool IsInMapServerMove(const OBJECT_DATA& user)
{
    return user.m_bMapSvrMoveQuit == 1 || user.MapServerMoveRequested == 1 || user.STATE == OBJ_STATE_LEAVING;
}
