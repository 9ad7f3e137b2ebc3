#pragma once
// The imperial guardian monster figures: level bands of the entering players, each with integer factors
// of a class's attribute record ("\\Events\\ImperialGuardian\\ImperialGuardian_Monster_Info.xml").
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct GUARDIAN_MONSTER_STATS
{
    int32_t PlayerMinLevel = 0;
    int32_t PlayerMaxLevel = 0;
    int32_t Level = 0;
    int32_t HealthPoint = 0;
    int32_t ManaPoint = 0;
    int32_t DamageMin = 0;
    int32_t DamageMax = 0;
    int32_t Defense = 0;
    int32_t MagicDefense = 0;
    int32_t AttackRate = 0;
    int32_t SuccessfulBlocking = 0;
};

class CMonsterStatCalc
{
public:
    virtual ~CMonsterStatCalc() = default;

    // Empties the bands, then reads them; loaded stays 0 after a file that does not parse.
    void LoadData(const std::string& path);
    // 1 when the object took the figures of the band of that player level, 0 when it was left unchanged.
    int ApplyStats(OBJECT_DATA* obj, int playerLevel) const;

    bool IsLoaded() const { return loaded_ != 0; }
    const std::vector<GUARDIAN_MONSTER_STATS>& Rows() const { return rows_; }

private:
    uint8_t loaded_ = 0;
    std::vector<GUARDIAN_MONSTER_STATS> rows_;
};

extern CMonsterStatCalc g_MonsterStatCalc;
