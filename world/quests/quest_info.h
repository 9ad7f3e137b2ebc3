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
    // A monster died: the class quests of classes 409-412, and a user killer's quest items and kill counts.
    void ClassQuestMonsterDie(int monsterIndex, int killerIndex);
    void DropQuestItemForKiller(int monsterIndex, int killerIndex);
    void QuestMonsterKill(int killerIndex, int monsterIndex);
};

extern CQuestInfo g_QuestInfo;
