#include "world/combat/obj_attack.h"

void CObjAttack::ElementalAttack(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/, int /*hitEffect*/, int /*flags*/,
                                 int /*damage*/, int /*defense*/)
{
    // TODO(build): CObjAttack::ElementalAttack comes with the elemental damage of the combat subsystem.
}
