// The quest operations that experience and death call; they come with the quests and NPC dialogue.
#include "world/quests/custom_quest.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_system.h"

QuestExpProgMng g_QuestExpProgMng;

void QuestExpProgMng::UpdateAskProgressByType(int /*index*/, int /*kind*/)
{
    // TODO(build): QuestExpProgMng::UpdateAskProgressByType comes with the episode quests.
}

void QuestExpProgMng::UpdateEventMapAsk(int /*kind*/, OBJECT_DATA* /*player*/, int /*mapOrCastle*/, int /*count*/)
{
    // TODO(build): QuestExpProgMng::UpdateEventMapAsk comes with the episode quests.
}

void QuestExpProgMng::KillMonster(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*monster*/)
{
    // TODO(build): QuestExpProgMng::KillMonster comes with the episode quests.
}

void QuestExpProgMng::MonsterKillQuestItemDrop(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*monster*/)
{
    // TODO(build): QuestExpProgMng::MonsterKillQuestItemDrop comes with the episode quests.
}

void CQuestSystem::CountMonsterKill(OBJECT_DATA* /*player*/, OBJECT_DATA* /*monster*/)
{
    // TODO(build): CQuestSystem::CountMonsterKill comes with the daily quests.
}

void CCustomQuest::MonsterKilled(OBJECT_DATA* /*player*/, int /*monsterClass*/)
{
    // TODO(build): CCustomQuest::MonsterKilled comes with the custom quest chain.
}
