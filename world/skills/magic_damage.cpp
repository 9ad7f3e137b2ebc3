#include "world/skills/magic_damage.h"

CMagicDamage gMagicDamage;

int CMagicDamage::GetSkillMana(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return 0;
}

int CMagicDamage::GetSkillBP(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return 0;
}

int CMagicDamage::GetSkillDistance(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return 0;
}

int CMagicDamage::GetSkillType(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return -1;
}

int CMagicDamage::GetSkillUseType(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return -1;
}

bool CMagicDamage::IsItemSkill(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return false;
}

int CMagicDamage::GetRequireKillCount(int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return 0;
}

int CMagicDamage::IsClassSkill(int /*cls*/, int /*changeUp*/, int /*skill*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return 0;
}

bool CMagicDamage::CheckSkillStatus(int /*skill*/, int /*guildStatus*/) const
{
    // TODO(build): CMagicDamage and its skill table come with the skills subsystem.
    return true;
}
