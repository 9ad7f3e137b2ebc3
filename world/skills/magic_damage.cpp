#include "world/skills/magic_damage.h"

CMagicDamage gMagicDamage;

int CMagicDamage::GetSkillMana(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return 0;
}
