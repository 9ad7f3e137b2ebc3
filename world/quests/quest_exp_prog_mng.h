#pragma once
// The episode quests of a player: the records' storage (load and save through the storage service), the
// progress of their asks from the hooks of the world, completion and rewards, and the F6 messages.
#include "world/quests/quest_exp_info.h"
#include "world/data/quests/user_quest_info.h"

#include <cstdint>
#include <vector>

struct OBJECT_DATA;

// Completion results (F6 0D).
constexpr int QUEST_REWARD_RESULT_ERROR = 0;
constexpr int QUEST_REWARD_RESULT_GIVEN = 1;
constexpr int QUEST_REWARD_RESULT_MONEY = 2;
constexpr int QUEST_REWARD_RESULT_NO_ROOM = 3;

// The shared quest list goes out in one C1 frame: 8 + 4n bytes fit up to 61 entries.
constexpr int MAX_QUEST_LIST = 61;
// A new episode may not be started while this many episodes have asks.
constexpr int MAX_QUEST_RUNNING_EPISODES = 10;

// The record of the episode, null (with its log line) for an episode outside 0-24 or a user without one.
UserQuestInfo* GetUserQuestInfo(int episode, int index);

bool ChkEpisodeLimit(uint32_t id, int index);
bool ChkEpAndQSLimit(uint32_t id, int index);
void SetQuestSwitch(int episode, int questSwitch, int index);
bool ChkQuestAsk(int episode, int index);
bool IsQuestComplete(int episode, int index);
void SetQuestProg(int episode, int index, int state);
void SetQuestTimeLimit(int index, int seconds);
void SendQuestProgress(const QuestExpQuestEntry& entry, uint32_t id, int index);
void SendQuestProgressInfo(const QuestExpQuestEntry& entry, uint32_t id, int index);
void AllQuestInfoSave(int index);
// the C2 F6 save of records 1-24 whose episode is set; empty when none is
std::vector<uint8_t> BuildQuestExpSaveMessage(int index);
// rule G: the count of the wanted item held in the inventory
int CountQuestInvenItems(int index, int code, int level, int skill, int option, int excellent);
// rule K: takes up to count pieces of the item from the inventory
void DeleteQuestInvenItems(int index, int code, int level, int skill, int option, int excellent, int count);

class QuestExpUserMng
{
public:
    virtual ~QuestExpUserMng() = default;

    void GDReqQuestExpInfoLoad(int index);
    void DGAnsQuestExpInfoLoad(const uint8_t* frame, int size);
    int GetAskCount(int episode, int index);
    bool SetQuestAsk(int episode, int questSwitch, int index);
    int GiveQuestReward(int episode, int index);
    void ClearQuestInfo(int episode, int index);
    // the pairs taken: entry j holds the reward index of pair j, -1 when not taken
    static void PickRandomReward(const QuestExpRewardKindRandom& kind, int (&picked)[MAX_QUEST_RANDOM_PAIR]);
    // true when the reward is given under the picks (no pair names it, or a taken pair does)
    static bool IsChosenReward(const QuestExpRewardKindRandom* kind, const int (&picked)[MAX_QUEST_RANDOM_PAIR],
                               int rewardIndex);

private:
    int InvenChk_EnableReward(int episode, int index, int (&picked)[MAX_QUEST_RANDOM_PAIR]);
};

class QuestExpProgMng
{
public:
    virtual ~QuestExpProgMng() = default;

    // The asks of that kind of the player's first running quest holding one are refreshed (8 level-up, 4 items).
    void UpdateAskProgressByType(int index, int kind);
    // Event results: 64-66 chaos-castle kills, 256-259 event cleared, 260 devil points, 262 player kill.
    void UpdateEventMapAsk(int kind, OBJECT_DATA* player, int value, int amount);
    // A monster died by a user: the monster-kill asks of his quests (and his party's), and the quest drop.
    void KillMonster(OBJECT_DATA* killer, OBJECT_DATA* monster);
    void UpdateTargetAsk(int kind, OBJECT_DATA* user, OBJECT_DATA* target, int killerIndex);
    void MonsterKillQuestItemDrop(OBJECT_DATA* killer, OBJECT_DATA* monster);
    // true when a running episode quest of the user still needs the dropped item
    bool IsQuestDropItemNeeded(int index, int code);
    bool CanPickUpQuestItem(int index, int code) { return IsQuestDropItemNeeded(index, code); }
    void SendGetItemQuestInfo(int index, int code, int level);
    bool HasQuestItemInTradeBox(int index) const;
    void GiveUp(uint32_t id, int index);
    int GetQuestTimeLimitState(int episode, int index);
    void TutorialAsk(uint32_t id, int index);

    void AddQuestList(int episode, int questSwitch);
    // kind 0 F6 0A (with the NPC's class), 1 F6 03, 2 F6 04; the list is emptied
    void SendQuestList(int index, int kind);
    void SendQuestProgList(int index);
    void SendQuestInfoToUser(int episode, int questSwitch, int index);
    void SendAnsComplete(int index, uint32_t id, int result);
    void SendAskProgress(int index, uint32_t id, int type, int value);

    int GetCheatChangeDay() const { return changeDay_; }

private:
    std::vector<uint32_t> list_;
    int changeDay_ = -1;
};

extern QuestExpUserMng g_QuestExpUserMng;
extern QuestExpProgMng g_QuestExpProgMng;

// The F6 client messages of the episode quests.
void CGReqQuestExp(const uint8_t* frame, int size, int index);
