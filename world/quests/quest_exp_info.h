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
    // true when the scripts registered the code with all the flag bits (8 may be sold, 64 usable)
    bool CheckQuestItemInfo(int code, int flags) const;
    // the quest number the scripts registered with the code
    int QuestItemQuestNumber(int code) const;
};

extern QuestExpInfo g_QuestExpInfo;

// True when the user's trade box holds a quest item (quest flag or code 7168).
bool gObjTradeHasQuestItem(int index);
