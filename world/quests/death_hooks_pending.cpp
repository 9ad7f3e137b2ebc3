// The daily and custom quest operations that death calls, until those quests are built.
#include "world/quests/custom_quest.h"
#include "world/quests/quest_system.h"

void CCustomQuest::MonsterKilled(OBJECT_DATA* /*player*/, int /*monsterClass*/)
{
    // TODO(build): CCustomQuest::MonsterKilled comes with the custom quest chain.
}
