#pragma once
// The pieces of the monster code that need only the object records: class ranges, object lookup, the
// viewport walk and cells; the object-level monster code uses them without the buff rules.
#include "platform/ticks.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/objects/viewport.h"

#include <cmath>

inline bool InClassRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// The object of a valid index, null for any other.
inline OBJECT_DATA* ObjectAt(int index)
{
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

// Dead again until a later pass: not alive, dying, death tick now, regen waiting.
inline void MarkDeadAgain(OBJECT_DATA& obj)
{
    obj.Live = 0;
    obj.STATE = OBJ_STATE_DYING;
    obj.DieTick = GetTickCount();
    obj.DieRegen = DIE_REGEN_WAITING;
}

inline bool IsMapInRange(int map)
{
    return map >= 0 && map <= 116;
}

// Visits each used entry of the object's sight list (its viewport) with a valid object index.
template <typename Visit>
void ForEachSeen(const OBJECT_DATA& obj, Visit visit)
{
    if (obj.SightList == nullptr)
        return;
    const int length = gObjViewportLength(obj);
    for (int i = 0; i < length; ++i)
    {
        const VIEWPORT_ENTRY& e = obj.SightList[i];
        if (e.state != VIEWPORT_FREE && gObjIndexInRange(e.index))
            visit(e, gObj[e.index]);
    }
}

inline bool IsGuardClass(int monsterClass)
{
    return monsterClass == 247 || monsterClass == 249;
}

inline bool IsBloodCastleMap(int map)
{
    return InClassRange(map, 11, 17) || map == 52;
}

// True when the object stands on a safe-zone cell.
inline bool IsSafeCell(const OBJECT_DATA& obj)
{
    return IsValidMapNumber(obj.MapNumber) &&
           (MapC[obj.MapNumber].GetCellAttribute(obj.X, obj.Y) & MAP_ATTR_SAFE) != 0;
}

// The Euclidean distance of a cell difference, truncated.
inline int EuclidCells(int dx, int dy)
{
    return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}
