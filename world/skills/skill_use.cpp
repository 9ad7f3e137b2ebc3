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

bool CObjUseSkill::CheckCastSpeed(int /*index*/)
{
    // TODO(build): CObjUseSkill::CheckCastSpeed comes with the skills subsystem.
    return true;
}

void CObjUseSkill::UseSkillOnTarget(int /*index*/, int /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): CObjUseSkill::UseSkillOnTarget comes with the skills subsystem.
}

void CObjUseSkill::UseSkill(int /*index*/, CMagicInf* /*skill*/, int /*x*/, int /*y*/, int /*dir*/, int /*targetPos*/,
                            int /*target*/)
{
    // TODO(build): CObjUseSkill::UseSkill comes with the skills subsystem.
}

bool CObjUseSkill::IsDurationSkill(int /*skill*/)
{
    // TODO(build): CObjUseSkill::IsDurationSkill comes with the skills subsystem.
    return false;
}

int CObjUseSkill::CheckMultiSkillTargets(int /*index*/, int /*target*/, CMagicInf* /*skill*/,
                                         uint16_t (&targets)[5])
{
    // TODO(build): CObjUseSkill::CheckMultiSkillTargets comes with the skills subsystem.
    for (uint16_t& t : targets)
        t = 10000;
    return 0;
}

void CObjUseSkill::MultiHitRoutine(int /*index*/, int /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): the multi-hit routines of skills 55, 78, 277, 490, 493, 518 and 520 (skills subsystem).
}
