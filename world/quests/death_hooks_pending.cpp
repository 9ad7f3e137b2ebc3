// The daily and custom quest operations that death calls, until those quests are built.
#include "world/quests/custom_quest.h"
#include "world/quests/quest_system.h"

void CQuestSystem::CountMonsterKill(OBJECT_DATA* /*player*/, OBJECT_DATA* /*monster*/)
{
    // TODO(build): CQuestSystem::CountMonsterKill comes with the daily quests.
}

void CCustomQuest::MonsterKilled(OBJECT_DATA* /*player*/, int /*monsterClass*/)
{
    // TODO(build): CCustomQuest::MonsterKilled comes with the custom quest chain.
}
