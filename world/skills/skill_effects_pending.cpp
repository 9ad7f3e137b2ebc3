#include "world/skills/skill_use.h"

void CObjUseSkill::SpreadDamage(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/, CMagicInf* /*skill*/,
                                int /*damage*/, float /*masterValue*/)
{
    // TODO(build): CObjUseSkill::SpreadDamage comes with the skill use of the skills subsystem.
}

void CObjUseSkill::ApplySplashSkill(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/, CMagicInf* /*skill*/,
                                    int /*damage*/)
{
    // TODO(build): CObjUseSkill::ApplySplashSkill comes with the skill use of the skills subsystem.
}

void gObjApplySkillHitEffects(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): gObjApplySkillHitEffects comes with the skill effects of the skills subsystem.
}
