#include "world/objects/cell_queries.h"

int GetRandomEmptyCell(int /*map*/, uint8_t& /*x*/, uint8_t& /*y*/, int /*rangeX*/, int /*rangeY*/)
{
    // TODO(build): GetRandomEmptyCell comes with the cell queries of the world objects; until then no cell is free.
    return 0;
}

void gObjSetDirectionFrustum(int /*angle*/, int /*index*/)
{
    // TODO(build): gObjSetDirectionFrustum comes with the cell queries of the world objects.
}
