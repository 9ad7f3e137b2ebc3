#pragma once
// The buff table: one row per buff number (replacement group, granting item, clearing class) and the
// period records of the buffs that outlast a logout, from "BuffEffectManager.xml" in the data folder.
#include <array>
#include <cstdint>
#include <string>

constexpr int MAX_BUFF_EFFECT_INFO = 255;
constexpr int MAX_PERIOD_BUFF_INFO = 255;
constexpr uint8_t BUFF_ROW_EMPTY = 255;

struct BuffEffectInfo
{
    uint8_t Index = BUFF_ROW_EMPTY;
    uint8_t EffectType = 0; // the replacement group: one buff of a group per object
    uint8_t ItemType = 0;
    uint16_t ItemIndex = 0;
    char Name[60] = {};
    uint8_t Type = 0; // 1: considered by the remove-the-oldest rule and the buff-244 item rule
    uint8_t NoticeType = 0;
    uint8_t ClearType = 0;
    char Description[300] = {};
};

struct PeriodBuffInfo
{
    uint16_t BuffIndex = BUFF_ROW_EMPTY;
    uint8_t EffectType1 = 0;
    uint16_t EffectValue1 = 0;
    uint8_t EffectType2 = 0;
    uint16_t EffectValue2 = 0;
    int32_t Duration = 0; // seconds
};

class CBuffScriptLoader
{
public:
    virtual ~CBuffScriptLoader() = default;

    // Refills both tables. A file that does not parse is reported and leaves the tables as they were.
    void Load(const std::string& path);

    // The first row of the buff number (its low 8 bits), or null.
    const BuffEffectInfo* GetBuffData(int buffIndex) const;
    // The first row whose item is the code (16 bits), or null.
    const BuffEffectInfo* GetBuffDataFromItemCode(int itemCode) const;
    const BuffEffectInfo* FindBuffByItemCode(int itemCode) const { return GetBuffDataFromItemCode(itemCode); }
    // The first period record of the buff number (16 bits), or null.
    const PeriodBuffInfo* GetPeriodBuffData(int buffIndex) const;

    int BuffCount() const { return buffCount_; }
    int PeriodCount() const { return periodCount_; }

private:
    std::array<BuffEffectInfo, MAX_BUFF_EFFECT_INFO> buffs_{};
    std::array<PeriodBuffInfo, MAX_PERIOD_BUFF_INFO> periods_{};
    int buffCount_ = 0;
    int periodCount_ = 0;
};

extern CBuffScriptLoader gBuffScriptLoader;
