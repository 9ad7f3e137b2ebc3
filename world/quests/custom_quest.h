#pragma once
// The custom quest chain of Character\\CustomQuest.
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.
#include <string>

struct OBJECT_DATA;

class CCustomQuest
{
public:
    virtual ~CCustomQuest() = default;

    // "Character\\CustomQuest\\CustomQuest.xml"
    void LoadQuestList(const std::string& path);
    // "Character\\CustomQuest\\Configuration.xml"
    void LoadConfiguration(const std::string& path);
    // "Character\\CustomQuest\\CustomQuestMessages.ini"
    void LoadMessages();
    // the quest timer step of one player
    void TimerStep(int index);
    // a kill of the class the player's custom quest asks for takes one kill off
    void MonsterKilled(OBJECT_DATA* player, int monsterClass);
    // the quest step of the chat command
    void ProcessQuestCommand(OBJECT_DATA* user);
};

extern CCustomQuest g_CustomQuest;
