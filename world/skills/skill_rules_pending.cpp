#include "world/skills/skill_rules.h"

bool CSkillSafeZoneUse::CanUseSkill(OBJECT_DATA* /*obj*/, CMagicInf* /*skill*/)
{
    // TODO(build): CSkillSafeZoneUse::CanUseSkill comes with the skill rule tables of the skills subsystem.
    return false;
}

int CSkillSpecialize::CalcBonusValue(OBJECT_DATA* /*obj*/, int /*skill*/)
{
    // TODO(build): CSkillSpecialize::CalcBonusValue comes with the skill rule tables of the skills subsystem.
    return 0;
}
