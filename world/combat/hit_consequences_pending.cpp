#include "world/combat/attack_hit.h"
#include "world/combat/obj_attack.h"
#include "world/objects/object_data.h"
#include "world/objects/object_death.h"
#include "world/protocol/combat_senders.h"

int CObjAttack::ApplyHitConsequences(AttackHit& hit)
{
    // TODO(build): the consequences of a hit (monster messages, self-defence, knock-back, skill packets, combo,
    // procs, blocks, the bonus strike, the elemental part, stuns) come with the hit consequences of the combat
    // subsystem; until then a hit is only reported, through the life check.
    if (hit.damage < 1)
    {
        GCDamageSend(hit.attacker->m_Index, hit.target->m_Index, 0, 0, hit.flags, 0, 0);
        return 1;
    }
    gObjLifeCheck(hit.target, hit.attacker, hit.damage, 0, hit.knockBack, hit.flags, hit.skillNumber,
                  hit.shieldDamage, 0);
    return 1;
}
