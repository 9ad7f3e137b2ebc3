#include "world/skills/skill_use.h"

void CObjUseSkill::DispatchSkill(int /*index*/, int /*target*/, CMagicInf* /*skill*/, int /*flag*/)
{
    // TODO(build): CObjUseSkill::DispatchSkill comes with the skills subsystem.
}

void CObjUseSkill::RepeatAreaSkillStep(int /*attacker*/, CMagicInf* /*skill*/, int /*x*/, int /*y*/, int /*target*/,
                                       int /*counter*/)
{
    // TODO(build): CObjUseSkill::RepeatAreaSkillStep comes with the skills subsystem.
}

void SkillBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): SkillBarrageJustOneTarget comes with the skills subsystem.
}

void MLS_SkillBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): MLS_SkillBarrageJustOneTarget comes with the skills subsystem.
}

void SkillMonkBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): SkillMonkBarrageJustOneTarget comes with the skills subsystem.
}

void MLS_SkillMonkBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): MLS_SkillMonkBarrageJustOneTarget comes with the skills subsystem.
}
