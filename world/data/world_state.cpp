#include "world/data/world_state.h"

#include "world/objects/object_table.h"

int CastleSiegeSideOf(int index)
{
    return gObjIndexInRange(index) ? gObj[index].CastleSide : 0;
}
