#include "world/quests/quest_exp_info.h"

QuestExpInfo g_QuestExpInfo;

void QuestExpInfo::Clear()
{
    // TODO(build): QuestExpInfo::Clear comes with the quests and NPC dialogue.
}

std::vector<int> QuestExpInfo::QuestItemCodes() const
{
    // TODO(build): QuestExpInfo::QuestItemCodes comes with the quests and NPC dialogue.
    return {};
}
