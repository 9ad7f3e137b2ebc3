#pragma once
// The class quests (Character\\QuestSystem.xml).
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.
#include <string>

class CQuestInfo
{
public:
    virtual ~CQuestInfo() = default;

    // "Character\\QuestSystem.xml"
    void LoadQuestInfo(const std::string& path);
};

extern CQuestInfo g_QuestInfo;
