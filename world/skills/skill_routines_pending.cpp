// The skill routines of later work: the ordinary routines, the repeating area, the multi-target hits and the
// delayed barrage hits.
#include "world/skills/skill_routines.h"
#include "world/skills/skill_use.h"

int SkillRoutinePending(const SkillCall& /*call*/)
{
    // TODO(build): the routines of the ordinary skills 16 to 279, 622 and 721 to 740 (skill routines)
    return 0;
}

void CObjUseSkill::RepeatAreaSkillStep(int /*attacker*/, CMagicInf* /*skill*/, int /*x*/, int /*y*/, int /*target*/,
                                       int /*counter*/)
{
    // TODO(build): CObjUseSkill::SkillPulseArea, the repeating area of skill 225 (skill routines)
}

int CObjUseSkill::CheckMultiSkillTargets(int /*index*/, int /*target*/, CMagicInf* /*skill*/,
                                         uint16_t (&targets)[5])
{
    // TODO(build): CObjUseSkill::SelectMarkTargets of skills 263, 559 and 563 (skill routines)
    for (uint16_t& t : targets)
        t = 10000;
    return 0;
}

void CObjUseSkill::MultiHitRoutine(int /*index*/, int /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): the multi-hit routines of skills 55, 78, 277, 490, 493, 518 and 520 (skill routines)
}

void SkillBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): CObjUseSkill::SkillBarrageJustOneTarget (skill routines)
}

void SkillMonkBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): CObjUseSkill::SkillMonkBarrageJustOneTarget (skill routines)
}
