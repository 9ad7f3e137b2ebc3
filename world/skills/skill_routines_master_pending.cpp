// The ordinary routines that master skills call; they come with the ordinary skill routines.
#include "world/skills/skill_routines.h"
#include "world/skills/skill_use.h"

void CObjUseSkill::SkillStrike44(int /*caster*/, int /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): CObjUseSkill::SkillStrike44 (skill routines)
}

void CObjUseSkill::SkillShiningPeak(int /*caster*/, CMagicInf* /*skill*/, int /*target*/)
{
    // TODO(build): CObjUseSkill::SkillShiningPeak (skill routines)
}

int CObjUseSkill::SkillMarkTargets(const SkillCall& /*call*/)
{
    // TODO(build): CObjUseSkill::SkillMarkTargets, the marks of skills 263, 559 and 563 (skill routines)
    return 0;
}

int CObjUseSkill::PayPartyCost(int /*caster*/)
{
    // TODO(build): CObjUseSkill::PayPartyCost, the party cost of skill 65 (skill routines)
    return 0;
}
