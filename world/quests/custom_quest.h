#pragma once
// The custom quest chain of Character\\CustomQuest.
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.
#include <string>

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
};

extern CCustomQuest g_CustomQuest;
