#pragma once
// The daily quests of \\Events\\DailyQuest.
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.

struct OBJECT_DATA;

class CQuestSystem
{
public:
    virtual ~CQuestSystem() = default;

    void LoadDailyQuestFiles();
    void Init();
    // a running daily quest of the player counts the kill
    void CountMonsterKill(OBJECT_DATA* player, OBJECT_DATA* monster);
};

extern CQuestSystem g_QuestSystem;
