#include "world/skills/master_skill_tree.h"

float CMasterLevelSkillTreeSystem::GetMasterSkillValue(int /*valueId*/, int /*level*/) const
{
    // TODO(build): the master value table comes with the master skill tree of the skills subsystem.
    return 0.0f;
}

int CMasterLevelSkillTreeSystem::IsMasterSkill(int /*skill*/) const
{
    // TODO(build): CMasterLevelSkillTreeSystem::IsMasterSkill comes with the master skill tree.
    return -1;
}

float GetSkillAttackDamage(OBJECT_DATA* /*obj*/, int /*skill*/)
{
    // TODO(build): GetSkillAttackDamage comes with the master skill tree of the skills subsystem.
    return 0.0f;
}

int CMasterLevelSkillTreeSystem::CheckStrongMindResist(OBJECT_DATA* /*attacker*/, OBJECT_DATA* /*target*/)
{
    // TODO(build): CMasterLevelSkillTreeSystem::CheckStrongMindResist comes with the master skill tree; until then
    // no strong mind resists.
    return 0;
}
