#include "world/quests/quest_system.h"

CQuestSystem g_QuestSystem;

void CQuestSystem::LoadDailyQuestFiles()
{
    // TODO(build): CQuestSystem::LoadDailyQuestFiles comes with the quests and NPC dialogue.
}

void CQuestSystem::Init()
{
    // TODO(build): CQuestSystem::Init comes with the quests and NPC dialogue.
}
