#pragma once
// The experience rates: static rates, the event rate, quest and VIP rates, and the optional level and
// reset ranges with rates of their own (the file named by ExpSystem_Locate of ".\\FilePaths.ini").
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct ExpRange
{
    float NormalExp = 0;
    float MasterExp = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t MinReset = 0;
    int32_t MaxReset = 0;
};
static_assert(sizeof(ExpRange) == 6 * 4);

class CExpManager
{
public:
    CExpManager() = default;
    virtual ~CExpManager() = default;
    CExpManager(const CExpManager&) = delete;
    CExpManager& operator=(const CExpManager&) = delete;

    // A file that does not parse is reported in a box; every rate keeps its value then.
    void LoadScript(const std::string& path);
    float GetExpMultiplier(int level, int resets, bool master) const;
    // The rate of a VIP tier 1-4; 0 for no tier.
    float GetVipRate(int vipType) const;
    // The rate of the user's VIP tier while VIP levels are in force; 0 otherwise.
    float GetUserVipRate(const OBJECT_DATA& o) const;

    int32_t CalcType = 0;
    bool DebugMode = false;
    float Normal = 1.0f;
    float Master = 1.0f;
    float Event = 0.0f;
    float Quest = 0.0f;
    float VipBronze = 0.0f;
    float VipSilver = 0.0f;
    float VipGold = 0.0f;
    float VipPlatinum = 0.0f;
    std::vector<ExpRange> Ranges;
};

extern CExpManager gExpManager;
