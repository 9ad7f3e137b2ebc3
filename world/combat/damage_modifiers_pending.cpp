#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/obj_attack.h"

#include <algorithm>

void CObjAttack::ReduceTargetDefense(AttackHit& /*hit*/)
{
    // TODO(build): the defence reductions by the target's buffs come with the damage modifiers of the combat
    // subsystem.
}

bool CObjAttack::ApplyDamageModifiers(AttackHit& hit, int& /*result*/)
{
    // TODO(build): the modifier chain (hit-kind boosts, reductions, minimum damage, wear, pets, wings, mounts,
    // the per-skill scaling and skill effects, duel, gens and class rates) comes with the damage modifiers of the
    // combat subsystem; until then the damage is dealt as the base routine gave it.
    OBJECT_DATA& t = *hit.target;
    hit.damage = std::max(hit.damage, 0);
    int shield = 0;
    if (attack::IsUser(*hit.attacker) && attack::IsUser(t))
        shield = gObjGetShieldDamage(hit.attacker, &t, hit.damage);
    t.Shield -= shield;
    hit.shieldDamage += shield;
    t.Life = std::max(t.Life - (hit.damage - shield), 0.0);
    return true;
}
