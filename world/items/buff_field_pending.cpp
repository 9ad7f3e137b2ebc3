#include "world/items/inventory.h"

int gObjBuffFieldAdmission(const OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjBuffFieldAdmission comes with the items and inventories; as its rule stands it answers 0
    // for every user.
    return 0;
}
