#include "world/items/inventory.h"

bool gObjInventoryMoveItem(int /*aIndex*/, int /*source*/, int /*target*/)
{
    // TODO(build): gObjInventoryMoveItem comes with the item moves of the items and inventories.
    return false;
}

void gObjMakeAppearance(int /*aIndex*/)
{
    // TODO(build): gObjMakeAppearance comes with the character appearance of the items and inventories.
}

int gObjBuffFieldAdmission(const OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjBuffFieldAdmission comes with the items and inventories; as its rule stands it answers 0
    // for every user.
    return 0;
}
