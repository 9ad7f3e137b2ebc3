#include "world/skills/magic_damage.h"

int CMagicDamage::GetSkillDamage(int /*skill*/) const
{
    // TODO(build): the skill table's damage comes with the skills and buffs.
    return 0;
}

int CMagicDamage::GetRequireEnergy(int /*skill*/) const
{
    // TODO(build): the skill table's energy requirement comes with the skills and buffs.
    return 0;
}

int CMagicDamage::GetReqCommand(int /*skill*/) const
{
    // TODO(build): the skill table's command requirement comes with the skills and buffs.
    return 0;
}

int CMagicDamage::GetClassRequirement(int /*skill*/, int /*cls*/) const
{
    // TODO(build): the class requirement bytes come with the skill table of the skills and buffs; until then
    // every class may hold every skill, so that stored skills are not dropped at log-in.
    return 1;
}

int CMagicDamage::CheckSkillRequire(int /*index*/, int /*skill*/) const
{
    // TODO(build): the skill requirement table comes with the skills and buffs.
    return 1;
}
