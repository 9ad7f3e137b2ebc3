#include "world/items/box_grid.h"
#include "world/items/inventory.h"

int gObjPexiInventoryInsertItem(int /*aIndex*/, const CItem& /*item*/)
{
    // TODO(build): gObjPexiInventoryInsertItem comes with the companion inventory of the items and inventories.
    return GRID_NO_PLACE;
}

int gObjEventInventoryInsertItem(int /*aIndex*/, const CItem& /*item*/)
{
    // TODO(build): gObjEventInventoryInsertItem comes with the event inventory of the items and inventories.
    return GRID_NO_PLACE;
}

int EventGridPlaceItem(const CItem& /*item*/, uint8_t* /*grid*/)
{
    // TODO(build): EventGridPlaceItem comes with the box grid operations of the items and inventories.
    return GRID_NO_PLACE;
}
