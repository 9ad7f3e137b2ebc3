#include "world/objects/move_checks.h"

#include "world/objects/map.h"
#include "world/data/object_table.h"

#include <cstdlib>

namespace
{
constexpr int kMoveTargetReach = 14;
constexpr int kTeleportReach = 8;
} // namespace

bool gObjIsMoveTargetNear(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && gObjIsCellInMoveReach(*lpObj, lpObj->TX, lpObj->TY);
}

bool gObjIsCellInMoveReach(const OBJECT_DATA& obj, int x, int y)
{
    return std::abs(obj.OccupiedX - x) <= kMoveTargetReach && std::abs(obj.OccupiedY - y) <= kMoveTargetReach;
}

bool gObjCanTeleportTo(int index, int x, int y)
{
    if (!gObjIndexInRange(index))
        return false;
    const OBJECT_DATA& o = gObj[index];
    if (x < o.X - kTeleportReach || x > o.X + kTeleportReach || y < o.Y - kTeleportReach ||
        y > o.Y + kTeleportReach)
        return false;
    const int map = o.MapNumber;
    if (!IsValidMapNumber(map) || (map >= 69 && map <= 72))
        return false;
    return MapC[map].GetCellAttribute(x, y) == 0 && (MapC[map].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) == 0;
}
