#include "world/objects/object_death.h"

void gObjLifeCheck(OBJECT_DATA* /*lpVictim*/, OBJECT_DATA* /*lpAttacker*/, int /*damage*/, int /*damageKind*/,
                   int /*damageFlag*/, int /*damageType*/, int /*skill*/, int /*shieldDamage*/, int /*elemental*/)
{
    // TODO(build): gObjLifeCheck comes with the death and kills of the world objects.
}
