#include "world/objects/item_wear.h"

void gObjWearDownWeaponOnHit(OBJECT_DATA* /*lpAttacker*/, OBJECT_DATA* /*lpTarget*/, int /*magic*/)
{
    // TODO(build): gObjWearDownWeaponOnHit comes with the item wear of the world objects.
}
