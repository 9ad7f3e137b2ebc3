#pragma once
// The table of the episode quests that the quest scripts fill.
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.
#include <vector>

class QuestExpInfo
{
public:
    virtual ~QuestExpInfo() = default;

    // releases every episode entry; at shutdown
    void Clear();
    // the item codes of the quest item list the scripts filled
    std::vector<int> QuestItemCodes() const;
    // true when the quest scripts registered the code with all the flag bits
    bool CheckQuestItemInfo(int code, int flags) const;
};

extern QuestExpInfo g_QuestExpInfo;
