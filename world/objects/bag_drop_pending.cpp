// The cell and set-item operations that the reward bags call; they come with the world objects.
#include "world/objects/cell_queries.h"
#include "world/objects/inventory_operations.h"

int GetRandomDropCell(int /*map*/, uint8_t& /*x*/, uint8_t& /*y*/, int /*rangeX*/, int /*rangeY*/)
{
    // TODO(build): GetRandomDropCell comes with the cell, duel and target queries of the world objects; until
    // then no cell is found and the callers use the starting cell.
    return 0;
}

void DropRandomSetItem(int /*index*/, int /*x*/, int /*y*/, int /*map*/)
{
    // TODO(build): DropRandomSetItem comes with the inventory and item operations of the world objects.
}
