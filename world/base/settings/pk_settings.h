#pragma once
// The player-kill block of the main settings store ("\\Character\\PlayerKillSystem.xml").
#include <cstdint>
#include <vector>

constexpr int PK_LEVEL_COUNT = 7;

// Character levels Start to End lose DeductionRate of their experience on death.
struct ExpDeductionRange
{
    int32_t Start = 0;
    int32_t End = 0;
    int32_t DeductionRate = 0;
};

struct PKLevelSettings
{
    uint8_t Level = 0;
    int32_t ReqPoint = 0;
    int32_t ItemLoseRateOnMonsterKill = 0;
    int32_t ItemLoseRateOnPlayerKill = 0;
    int32_t ZenDeductionRateOnMonsterKill = 0;
    int32_t ZenDeductionRateOnPlayerKill = 0;
    int32_t WarpChargeMultiplier = 0;
    bool CanSummonByDarkLord = false;
    std::vector<ExpDeductionRange> ExpDeduction;
};

struct PKSettings
{
    int32_t PointDeductionDivisor = 0;
    int32_t MurdererPointIncrease = 0;
    bool DisablePKLevelIncrease = false;
    bool DisablePenalty = false;
    bool PKClearCommandEnable = false;
    bool PKCanUseshops = false;
    bool DropExpensiveItems = false;
    int32_t MaxItemLevelDrop = 0;
    int32_t PKClearCommandCost = 0;
    bool CostMultiplyByKillCount = false;
    // The outlaw warning NPC: repeats silenced, and the outlaw time of the first, second and third kill and of
    // each kill after the third.
    bool OutlawWarningSilent = false;
    int32_t OutlawTime[3] = {};
    int32_t OutlawTimePerKill = 0;
    PKLevelSettings PKLevels[PK_LEVEL_COUNT] = {};
};
