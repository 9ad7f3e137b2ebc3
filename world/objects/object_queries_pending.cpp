#include "world/objects/object_queries.h"

int gObjRollResistance(OBJECT_DATA* /*lpObj*/, int /*element*/)
{
    // TODO(build): gObjRollResistance comes with the object queries of the world objects.
    return 0;
}

int GetRandomEmptyCell(int /*map*/, int16_t& /*x*/, int16_t& /*y*/, int /*rangeX*/, int /*rangeY*/)
{
    // TODO(build): GetRandomEmptyCell comes with the cell queries of the world objects.
    return 0;
}
