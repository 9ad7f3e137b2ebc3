#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_ai_tables.h"

bool TMonsterSkillManager::CheckMonsterSkill(int /*monsterClass*/)
{
    // TODO(build): the monster skill table comes with the monster skills.
    return false;
}

void TMonsterSkillManager::UserMonsterSkill(int /*monsterIndex*/, int /*targetIndex*/, int /*kind*/)
{
    // TODO(build): TMonsterSkillManager::UserMonsterSkill comes with the monster skills.
}

void TMonsterSkillManager::UseMonsterSkillUnit(int /*monsterIndex*/, int /*targetIndex*/, int /*unit*/)
{
    // TODO(build): the monster skill units come with the monster skills.
}

void gObjMonsterSkillCountdowns(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjMonsterSkillCountdowns comes with the monster skill elements.
}

void MonsterSkillPendingPass()
{
    // TODO(build): MonsterSkillPendingPass comes with the monster skill elements.
}
