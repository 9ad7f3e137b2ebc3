// The repeats and barrages of the master skills that the object messages call.
#include "world/skills/skill_use.h"

void CObjUseSkill::RepeatAreaSkillStep(int /*attacker*/, CMagicInf* /*skill*/, int /*x*/, int /*y*/, int /*target*/,
                                       int /*counter*/)
{
    // TODO(build): the repeat of master skill 339 on message 65 (master skill use)
}

void MLS_SkillBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): MLS_SkillBarrageJustOneTarget (master skill use)
}

void MLS_SkillMonkBarrageJustOneTarget(int /*attacker*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): MLS_SkillMonkBarrageJustOneTarget (master skill use)
}
