#pragma once
// The daily quests of \\Events\\DailyQuest.
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.

class CQuestSystem
{
public:
    virtual ~CQuestSystem() = default;

    void LoadDailyQuestFiles();
    void Init();
};

extern CQuestSystem g_QuestSystem;
