#include "world/skills/magic_damage.h"

#include "world/skills/magic_inf.h"

#include <array>
#include <cstddef>

int CMagicDamage::GetSkillDamage(int /*skill*/) const
{
    // TODO(build): the skill table's Damage column comes with the skills subsystem.
    return 0;
}

int CMagicDamage::GetSkillElement(int /*skill*/) const
{
    // TODO(build): the skill table's Element column comes with the skills subsystem.
    return 0;
}

int CMagicDamage::GetSkillEngravingValue(int /*skill*/) const
{
    // TODO(build): the skill table's EngravingSkillValue column comes with the skills subsystem.
    return 0;
}

int CMagicDamage::GetSkillAddDamageOpt(int /*skill*/) const
{
    // TODO(build): the skill table's AddDamageOpt column comes with the skills subsystem.
    return 0;
}

CMagicInf* CMagicDamage::GetDefaultSkillEntry(int skill)
{
    // TODO(build): the level-0 entries come with the skill table of the skills subsystem; until then they hold
    // the skill number only.
    static std::array<CMagicInf, 800> entries;
    if (skill < 0 || skill >= static_cast<int>(entries.size()))
        return nullptr;
    CMagicInf& entry = entries[static_cast<std::size_t>(skill)];
    entry.m_Skill = skill;
    return &entry;
}
