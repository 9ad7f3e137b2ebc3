#include "world/quests/quest_info.h"

CQuestInfo g_QuestInfo;

void CQuestInfo::LoadQuestInfo(const std::string& /*path*/)
{
    // TODO(build): CQuestInfo::LoadQuestInfo comes with the quests and NPC dialogue.
}
