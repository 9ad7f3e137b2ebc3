#pragma once
// The class quests of Character\\QuestSystem.xml: the quest table, a character's two-bit states, accepting and
// clearing, the rewards, the quest NPCs' talk and warps, and the quest items and kill counts they ask for.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

constexpr int MAX_QUEST_INFO = 200;
constexpr int MAX_QUEST_JOBS = 10;
constexpr int MAX_QUEST_CONDITIONS = 10;

enum ClassQuestState : int
{
    QUEST_STATE_NONE = 0,
    QUEST_STATE_ACCEPT = 1,
    QUEST_STATE_CLEAR = 2,
    QUEST_STATE_FRESH = 3,
};

enum ClassQuestJobType : int32_t
{
    QUEST_JOB_ITEM = 1,
    QUEST_JOB_MONSTER = 2,
};

enum ClassQuestRewardType : int32_t
{
    QUEST_REWARD_STAT = 200,
    QUEST_REWARD_CHANGE_UP = 201,
    QUEST_REWARD_PLUS_STAT = 202,
    QUEST_REWARD_COMBO = 203,
    QUEST_REWARD_THIRD_CHANGE_UP = 204,
};

constexpr uint8_t QUEST_RESULT_DONE = 0;
constexpr uint8_t QUEST_RESULT_NO_ITEMS = 1;
constexpr uint8_t QUEST_RESULT_INVALID = 255;

struct ClassQuestJob
{
    int32_t type = -1;
    int32_t itemCategory = -1; // a monster job: the monster class to kill
    int32_t itemIndex = -1;
    int32_t itemLevel = -1;
    int32_t itemCount = -1; // a monster job: kills needed on the third-stage counters
    int32_t monsterMinLevel = -1;
    int32_t monsterMaxLevel = -1;
    int32_t dropRate = -1;
    int32_t rewardType = -1;
    int32_t rewardSubType = -1;
    int32_t rewardCount = -1;
    int32_t linkCondition = -1;
    uint8_t classes[8] = {};
};

struct ClassQuestCondition
{
    int32_t link = -1; // -1 every job, else the jobs of that link index
    int32_t prerequisite = -1;
    int32_t minLevel = -1;
    int32_t maxLevel = -1;
    int32_t strength = -1;
    int32_t money = -1;
    int32_t resets = -1;
    int32_t grandResets = -1;
    int32_t result = -1; // sent when the condition fails
};

struct ClassQuestInfo
{
    char name[52] = {};
    int32_t index = -1; // -1 an empty slot
    int32_t type = -1;
    int32_t subType = -1; // type 2: the NPC class that gives the quest
    int32_t jobCount = 0;
    ClassQuestJob jobs[MAX_QUEST_JOBS];
    int32_t conditionCount = 0;
    ClassQuestCondition conditions[MAX_QUEST_CONDITIONS];
};

class CQuestInfo
{
public:
    virtual ~CQuestInfo() = default;

    // "Character\\QuestSystem.xml"; a file that does not load keeps the table.
    void LoadQuestInfo(const std::string& path);
    const ClassQuestInfo* GetQuestInfo(int quest) const;
    int LoadedCount() const { return loadedCount_; }

    int GetQuestState(const OBJECT_DATA* obj, int quest) const;
    void SetQuestStateBits(OBJECT_DATA* obj, int quest, int state) const;
    void ResetQuestState(OBJECT_DATA* obj, int quest) const { SetQuestStateBits(obj, quest, QUEST_STATE_FRESH); }
    const char* GetQuestName(int quest) const;
    // true when the job serves the user's class and change-up level
    static bool JobApplies(const ClassQuestJob& job, const OBJECT_DATA& obj);

    // Accept or clear by the quest's state; the result code of the A2 answer.
    int SetQuestState(OBJECT_DATA* obj, int quest);
    int CheckAcceptCondition(OBJECT_DATA* obj, int quest) const;
    int CheckClearCondition(OBJECT_DATA* obj, int quest) const;
    void ApplyQuestAccept(OBJECT_DATA* obj, int quest);
    // 1 done, 255 no such quest.
    int ApplyQuestClearReward(OBJECT_DATA* obj, int quest);

    // 1 when the NPC gives this user a class quest (the talk is handled).
    int NpcTalk(OBJECT_DATA* npc, OBJECT_DATA* user);
    void GCQuestStateListSend(int index);
    void LogQuestStates(const OBJECT_DATA* obj) const;
    void CGSetQuestStateRecv(const uint8_t* frame, int size, int index);
    void CGQuestWarp407Recv(int index) { QuestWarp(index, 0x07); }
    void CGQuestWarp408Recv(int index) { QuestWarp(index, 0x08); }

    // Quest items and kills.
    void SetQuestItem();
    int DropQuestItemForKiller(int monsterIndex, int killerIndex);
    int DropQuestItemForParty(OBJECT_DATA& monster, OBJECT_DATA& dealer);
    int IsNeededQuestItem(int index, int code, int level) const;
    // 1 when the caller may go on, 0 while the kill slots are loading.
    int GCMonsterKillInfoSend(int quest, int index);
    int OnQuestMonsterKill(int monsterIndex, int killerIndex);
    int OnThirdQuestMonsterKill(int monsterIndex);
    void CGThirdQuestKillCountRecv(int index);
    void GCThirdQuestKillCountSend(OBJECT_DATA& obj);

private:
    // The loaded quests in index order, stopping after the loaded count of used slots, or when visit (index,
    // quest) returns false.
    template <class Visit>
    void ForEachLoadedQuest(Visit visit) const
    {
        for (int i = 0, used = 0; i < MAX_QUEST_INFO && used < loadedCount_; ++i)
        {
            if (table_[i].index == -1)
                continue;
            ++used;
            if (!visit(i, table_[i]))
                return;
        }
    }
    bool ConditionHolds(OBJECT_DATA& obj, const ClassQuestCondition& c) const;
    void SendStateMsg(OBJECT_DATA& obj, int quest);
    void SendRewardMsg(OBJECT_DATA& obj, int rewardType, int value);
    void QuestWarp(int index, uint8_t sub);
    // the first matching item job of the loaded quests for the user, or null
    const ClassQuestJob* NeededDrop(const OBJECT_DATA& monster, const OBJECT_DATA& user, int& quest) const;
    void CreateDrop(const OBJECT_DATA& monster, const OBJECT_DATA& owner, const ClassQuestJob& job);
    bool RaiseThirdQuestCounters(OBJECT_DATA& obj, int monsterClass, bool all);
    void SetUpKillSlot(OBJECT_DATA& obj, int quest, int monsterClass);

    int loadedCount_ = 0;
    ClassQuestInfo table_[MAX_QUEST_INFO];
};

extern CQuestInfo g_QuestInfo;

// The kill slots with the storage service (C1 13 request, C1 14 answer and save).
namespace CQuestUtil
{
void GDReqQuestMonKillInfo(OBJECT_DATA& obj);
void DGAnsQuestMonKillInfo(const uint8_t* frame, int size);
void GDReqQuestMonKillInfoSave(OBJECT_DATA& obj);
} // namespace CQuestUtil

// The client requests of the class quests: A0 (the state list), A2 (accept or clear), D0 07 and D0 08 (the
// third-stage warps) and F6 1C (the third-stage kill counts).
void CGQuestStateListRecv(const uint8_t* frame, int size, int index);
void CGQuestStateRecv(const uint8_t* frame, int size, int index);
void CGQuestWarpRecv(const uint8_t* frame, int size, int index);
void CGThirdQuestKillCountRecv(const uint8_t* frame, int size, int index);
