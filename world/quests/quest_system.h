#pragma once
// The daily quests of \\Events\\DailyQuest: a quest master who stands in the world during scheduled open
// periods and hands each character the next hunting quest of a numbered chain.
#include "world/objects/scheduled_event.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct OBJECT_DATA;

constexpr int MAX_DAILY_QUEST = 3000;

enum DailyQuestEventState : int32_t
{
    DAILY_QUEST_OFF = 0,
    DAILY_QUEST_WAITING = 1,
    DAILY_QUEST_OPEN = 2,
};

enum DailyQuestRewardType : int32_t
{
    DAILY_REWARD_ITEM = 0,
    DAILY_REWARD_POINTS = 1,
};

struct DailyQuestEntry
{
    int32_t number = -1; // -1 a free entry
    int32_t rewardType = -1;
    int32_t monsterClass = -1;
    int32_t killCount = -1;
    int32_t itemCategory = -1;
    int32_t itemIndex = -1;
    int32_t itemLevel = -1;
    int32_t itemExcellent = -1;
    int32_t itemSet = -1;
    int32_t itemOption = -1;
    int32_t itemCount = -1;
    int32_t upPoint = -1;
    int32_t zen = -1;
    int32_t reserved = -1;
    int32_t quell = -1;
    int32_t ruud = -1;
    int32_t duziriPoint = -1;
    char text[256] = {};
};

class CQuestSystem
{
public:
    CQuestSystem() : list_(MAX_DAILY_QUEST) {}
    virtual ~CQuestSystem() = default;

    void LoadDailyQuestFiles();
    void LoadDailyQuest(const std::string& path);
    void LoadDailyQuestList(const std::string& path);
    void Init();
    // one step a second, from the 100 ms event tick
    void Run();
    void SpawnNpc();
    // The quest master's talk.
    void NpcTalk(int index);
    // true when the NPC is the placed quest master (its class, map and cell)
    bool IsQuestNpc(const OBJECT_DATA& npc) const;
    void OnMonsterKill(OBJECT_DATA* killer, OBJECT_DATA* monster);
    // The text as DailyQuestTextMsg (head 0x00, 0x02 whispered); an empty text sends nothing.
    void SendQuestMessage(int index, bool whisper, const std::string& text) const;
    // The status texts of a character entering the world.
    void SendLoginStatus(int index) const;

    const DailyQuestEntry* Entry(int number) const;
    bool Enabled() const { return frame_.Enable != 0; }
    int State() const { return frame_.State; }
    int NpcIndex() const { return frame_.ObjectIndex; }

private:
    void Announce(int index, int number) const;
    void Report(int index) const;
    void Reward(OBJECT_DATA& obj, const DailyQuestEntry& e) const;
    // The language text with its values filled in.
    std::string Text(int message, std::initializer_list<std::string_view> values = {}) const;

    int32_t npcClass_ = 0;
    int32_t npcMap_ = 0;
    int32_t npcX_ = 0;
    int32_t npcY_ = 0;
    int32_t npcDir_ = 0;
    ScheduledEventFrame frame_; // enable, open minutes, state, target time and the placed quest master
    std::vector<DailyQuestEntry> list_;
};

extern CQuestSystem g_QuestSystem;
