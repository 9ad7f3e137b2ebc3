#include "world/objects/inventory_operations.h"

int gObjFindManaPotionSlot(int /*index*/)
{
    // TODO(build): gObjFindManaPotionSlot comes with the inventory operations of the world objects.
    return -1;
}
