#include "world/skills/master_skill_tree.h"

float CMasterLevelSkillTreeSystem::GetMasterSkillValue(int /*valueId*/, int /*level*/) const
{
    // TODO(build): the master value table comes with the master skill tree of the skills subsystem.
    return 0.0f;
}

float CMasterLevelSkillTreeSystem::GetMasterSkillManaIncrease(int /*level*/) const
{
    // TODO(build): the first master value row of kind 2 comes with the master skill tree of the skills subsystem.
    return -1.0f;
}

int CMasterLevelSkillTreeSystem::UseMasterSkill(int /*caster*/, int /*target*/, CMagicInf* /*skill*/, int /*combo*/,
                                                int /*x*/, int /*y*/, int /*targetPos*/)
{
    // TODO(build): the master skill use and its routine table (master skill use of the skills subsystem).
    return 0;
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

void MLS_MultiHitDebuff(int /*caster*/, int /*target*/)
{
    // TODO(build): MLS_MultiHitDebuff (master skill use)
}

void MLS_MultiHitDebuffStrengthen(int /*caster*/, int /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): MLS_MultiHitDebuffStrengthen (master skill routines, second part)
}

void MLS_FireScreamExplosion(int /*caster*/, int /*target*/, CMagicInf* /*skill*/)
{
    // TODO(build): MLS_FireScreamExplosion (master skill use)
}
