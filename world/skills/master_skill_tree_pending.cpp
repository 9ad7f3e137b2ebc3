#include "world/skills/master_skill_tree.h"

int CMasterLevelSkillTreeSystem::CheckSkillHeld(OBJECT_DATA* /*obj*/, int /*skill*/)
{
    // TODO(build): the held skills of the master skill tree come with the skills and buffs.
    return 0;
}

int CMasterLevelSkillTreeSystem::IsSkillInUse(OBJECT_DATA* /*obj*/, int /*skill*/)
{
    // TODO(build): the master skills in use come with the master skill tree of the skills and buffs.
    return 0;
}

int CMasterLevelSkillTreeSystem::GetMonsterSkillDamage(int /*skill*/)
{
    // TODO(build): the master skill damage table comes with the master skill tree of the skills and buffs.
    return 0;
}

int CMasterLevelSkillTreeSystem::ResetMasterSkills(int /*index*/, int /*treeType*/)
{
    // TODO(build): the master skill reset comes with the master skill tree of the skills and buffs.
    return 0;
}
