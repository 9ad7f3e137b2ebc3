#pragma once
// Base statistics and growth factors of the eight character classes ("Character\\DefaultClassType.xml").
#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_CHARACTER_CLASS = 8;

// Statistic codes, in the order the record keeps them.
enum CharacterStatCode : int
{
    STAT_STRENGTH = 0,
    STAT_DEXTERITY = 1,
    STAT_VITALITY = 2,
    STAT_ENERGY = 3,
    STAT_LEADERSHIP = 4,
};

struct DefaultClassRecord
{
    int32_t Class = 0;
    int32_t Strength = 0;
    int32_t Dexterity = 0;
    int32_t Vitality = 0;
    int32_t Energy = 0;
    int32_t Leadership = 0;
    float MaxLife = 0;
    float MaxMana = 0;
    float LevelLife = 0;
    float LevelMana = 0;
    float VitalityToLife = 0;
    float EnergyToMana = 0;
    int32_t StartGate = 0;
};
static_assert(sizeof(DefaultClassRecord) == 13 * 4);

class CDefaultClassInfo
{
public:
    CDefaultClassInfo() = default;
    virtual ~CDefaultClassInfo() = default;
    CDefaultClassInfo(const CDefaultClassInfo&) = delete;
    CDefaultClassInfo& operator=(const CDefaultClassInfo&) = delete;

    // A file that does not parse is reported in a box and keeps the previous table.
    void LoadData(const std::string& path);
    // 0 for a class outside 0-7 or a statistic code outside 0-4.
    int32_t GetDefaultStat(int characterClass, int statCode) const;
    // The record of a class, or null outside 0-7.
    const DefaultClassRecord* Get(int characterClass) const;

    float GetVitalityToLife(int characterClass) const;
    float GetEnergyToMana(int characterClass) const;

private:
    std::array<DefaultClassRecord, MAX_CHARACTER_CLASS> records_{};
};

extern CDefaultClassInfo gDefaultClassInfo;
