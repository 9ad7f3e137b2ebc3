#include "world/objects/item_wear.h"

void gObjWearDownWeaponOnHit(OBJECT_DATA* /*lpAttacker*/, OBJECT_DATA* /*lpTarget*/, int /*magic*/)
{
    // TODO(build): gObjWearDownWeaponOnHit comes with the item wear of the world objects.
}

void gObjWearDownArmor(OBJECT_DATA* /*lpObj*/, OBJECT_DATA* /*lpAttacker*/)
{
    // TODO(build): gObjWearDownArmor comes with the item wear of the world objects.
}

void gObjWearDownPetOnHit(OBJECT_DATA* /*lpObj*/, int /*damage*/)
{
    // TODO(build): gObjWearDownPetOnHit comes with the item wear of the world objects.
}

void gObjWearDownWeapons(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjWearDownWeapons comes with the item wear of the world objects.
}
