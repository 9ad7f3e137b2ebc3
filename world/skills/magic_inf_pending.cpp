#include "world/skills/magic_inf.h"

int CMagicInf::Fill(int skill, int level)
{
    // TODO(build): the slot's damage from the skill table and the master values come with the skill slots of the
    // skills and buffs; until then the slot keeps the skill and its level.
    if (IsMagic())
        return -1;
    m_Skill = skill;
    m_Level = static_cast<uint8_t>(level);
    return skill;
}

int CMagicInf::SetFromItem(int /*itemGroup*/, int /*itemIndex*/, int /*level*/)
{
    // TODO(build): CMagicInf::SetFromItem comes with the skill slots of the skills and buffs.
    return -1;
}

int GetSkillNumberFromItem(int /*itemGroup*/, int /*itemIndex*/, int /*level*/)
{
    // TODO(build): GetSkillNumberFromItem comes with the skill slots of the skills and buffs.
    return -1;
}
