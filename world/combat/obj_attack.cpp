#include "world/combat/obj_attack.h"

CObjAttack gObjAttack;

int CObjAttack::ResolveAttack(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/, CMagicInf* /*skill*/,
                              int /*sendSkillMessage*/, uint8_t /*extraFlag*/, int /*presetDamage*/,
                              int /*comboAttack*/, uint8_t /*hitCount*/, uint8_t /*isFollowUpHit*/,
                              int /*monsterAttackKind*/)
{
    // TODO(build): CObjAttack::ResolveAttack comes with the combat subsystem.
    return 0;
}
