#pragma once
// The custom quest reward bag (\\Character\\CustomQuest\\CustomQuestReward.xml): one opening gives money, Ruud or
// a series of item draws from weighted groups, the items on the player's own cell.
#include <cstdint>
#include <vector>

struct CUSTOM_QUEST_REWARD_ITEM
{
    int16_t Cat = 0;
    uint8_t Index = 0;
    uint8_t MinLvl = 0;
    uint8_t MaxLvl = 0;
    uint8_t Skill = 0;
    uint8_t Luck = 0;
    uint8_t Option = 0;
    int16_t MaxExc = 0; // 65: all six
    int16_t ExcRate = 0;
    uint8_t Ancient = 0;
    uint8_t SocketCount = 0;
    uint8_t ElementType = 0;
    int32_t PeriodItem = 0;
};

struct CUSTOM_QUEST_REWARD_GROUP
{
    uint8_t ItemCount = 0;
    int32_t Rate = 0;
    int32_t Total = 0;
    std::vector<CUSTOM_QUEST_REWARD_ITEM> Items;
};

class CGCustomQuestBag
{
public:
    static constexpr int kItemDrawsStopped = 0;
    static constexpr int kItemDrawsMade = 1;
    static constexpr int kMoneyGiven = 2;
    static constexpr int kRuudGiven = 3;

    virtual ~CGCustomQuestBag() = default;

    // data folder + "\\Character\\CustomQuest\\CustomQuestReward.xml"; a file that does not parse keeps the last
    // contents.
    void LoadData();
    // 2 money, 3 Ruud, 1 the item draws were made, 0 they stopped at a row that gives nothing.
    int GiveReward(int userIndex);

    int32_t ItemDropRate = 0; // out of 10000: a non-money outcome, and again each item draw
    int32_t RuudGainRate = 0;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    int32_t DropMoney = 0;
    std::vector<CUSTOM_QUEST_REWARD_GROUP> Groups;
};

extern CGCustomQuestBag g_CustomQuestBag;
