#include "world/quests/custom_quest.h"

CCustomQuest g_CustomQuest;

void CCustomQuest::LoadQuestList(const std::string& /*path*/)
{
    // TODO(build): CCustomQuest::LoadQuestList comes with the quests and NPC dialogue.
}

void CCustomQuest::LoadConfiguration(const std::string& /*path*/)
{
    // TODO(build): CCustomQuest::LoadConfiguration comes with the quests and NPC dialogue.
}

void CCustomQuest::LoadMessages()
{
    // TODO(build): CCustomQuest::LoadMessages comes with the quests and NPC dialogue.
}

void CCustomQuest::TimerStep(int /*index*/)
{
    // TODO(build): CCustomQuest::TimerStep comes with the quests and NPC dialogue.
}

void CCustomQuest::ProcessQuestCommand(OBJECT_DATA* /*user*/)
{
    // TODO(build): the custom quest step of the chat command comes with the quests and NPC dialogue.
}
