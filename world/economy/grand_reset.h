#pragma once
// The grand reset (\\Character\\GrandReset.xml): a character with enough resets and level trades a number of
// resets for one grand reset, goes back to level 1 and character selection, with points scaled by its
// grand-reset count and coin rewards.
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct GrandResetRange
{
    int32_t AddPoint = 0;
    int32_t AddMLPoint = 0;
    int32_t ReqLevel = 0;
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
    int32_t MinGReset = 0;
    int32_t MaxGReset = 0;
    int32_t ReqMoney = 0;
};

struct GrandResetItem
{
    int32_t Category = 0;
    int32_t ItemIndex = 0;
    int32_t Level = -1; // -1: any
    int32_t Luck = -1;
    int32_t Skill = -1;
};

struct GrandResetCoinRange
{
    int32_t MinGReset = 0;
    int32_t MaxGReset = 0;
    int32_t CoinMultiplicate = 0;
    int32_t CoinMultiplicateVip = 0;
    int32_t Quell = 0;
    int32_t DuziriPoint = 0;
    int32_t Ruud = 0;
};

struct OBJECT_DATA;

class CGrandReset
{
public:
    virtual ~CGrandReset() = default;

    // "\\Character\\GrandReset.xml"; a file that cannot be read keeps the earlier settings.
    void LoadGrandReset(const std::string& path);
    void GrandResetCommand(int index);
    void GiveGrandResetReward(OBJECT_DATA& o);
    // The grand-reset command: its map and limit refusals, then GrandResetCommand; false when refused before it.
    bool Command(int index);
    // What the normal reset adds with ResetType 2: the count times the AddPoint of every range holding it.
    int ResetBonusPoints(int32_t grandResets) const;

    bool Enable = false;
    int32_t MaximumGReset = 0;
    int32_t MaximumGResetVip = 0;
    int16_t ResetMasterLevel = 0;
    int16_t ResetCheckItem = 0;
    int16_t ResetMove = 0;
    int16_t ResetAllStats = 0;
    int32_t ClearAllResets = 0;
    int32_t RequireItemForGrandReset = 0;
    bool EnableRewardCoin = false;
    std::vector<GrandResetRange> Ranges;
    std::vector<GrandResetItem> Items;
    std::vector<GrandResetCoinRange> Coins;
};

extern CGrandReset g_GrandReset;
