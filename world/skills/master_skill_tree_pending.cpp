// Calls into the master skill tree and the master skill use, which are not built yet.
#include "world/skills/master_skill_tree.h"

float CMasterLevelSkillTreeSystem::GetMasterSkillValue(int /*valueId*/, int /*level*/)
{
    // TODO(build): the master value table filled by the master skill scripts (master skill tree)
    return 0.0f;
}

float CMasterLevelSkillTreeSystem::GetMasterSkillManaIncrease(int /*level*/)
{
    // TODO(build): the first master value row of kind 2 (master skill tree)
    return -1.0f;
}

int CMasterLevelSkillTreeSystem::UseMasterSkill(int /*caster*/, int /*target*/, CMagicInf* /*skill*/, int /*combo*/,
                                                int /*x*/, int /*y*/, int /*targetPos*/)
{
    // TODO(build): the master skill use and its routine table (master skill use)
    return 0;
}
