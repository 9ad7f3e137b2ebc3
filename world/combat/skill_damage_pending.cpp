#include "world/combat/attack_hit.h"
#include "world/combat/obj_attack.h"

int CObjAttack::CalcSkill76Damage(AttackHit& /*hit*/)
{
    // TODO(build): the skill-76 formula comes with the skill damage scaling of the combat subsystem.
    return 0;
}
