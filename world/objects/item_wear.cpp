#include "world/objects/item_wear.h"

void gObjTimeWear(OBJECT_DATA* /*lpObj*/, int /*accessory*/)
{
    // TODO(build): gObjTimeWear comes with the item wear of the world objects.
}

void gObjWearDownTransformRings(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjWearDownTransformRings comes with the item wear of the world objects.
}
