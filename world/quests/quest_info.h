#pragma once
// The class quests (Character\\QuestSystem.xml).
// TODO(build): the loaders below are empty until the quests and NPC dialogue are built.
#include <string>

struct OBJECT_DATA;

class CQuestInfo
{
public:
    virtual ~CQuestInfo() = default;

    // "Character\\QuestSystem.xml"
    void LoadQuestInfo(const std::string& path);
    // the quest item a running class quest of the monster's top damage dealer asks for; non-zero when given
    int DropQuestItemForKiller(int monsterIndex, int killerIndex);
    // true when a running class quest of the user admits picking up the item code
    bool CanPickUpQuestItem(int index, int code) const;
    // A monster of classes 409-412 died: the kill slots of the killer (and his party), then the third-stage
    // counters of the top damage dealer.
    void OnQuestMonsterKill(int monsterIndex, int killerIndex);
    void OnThirdQuestMonsterKill(int monsterIndex);
    // Gives the class-quest reward of that kind (class change, points, skills).
    void ApplyQuestClearReward(OBJECT_DATA* obj, int rewardKind);
};

extern CQuestInfo g_QuestInfo;
