#pragma once
// The set-item tables of "\\Items\\ItemSetType.xml" and "\\Items\\ItemSetOption.xml": which codes are set
// items with which set options, what each set grants, and the random choice of set items and set bytes.
#include "world/data/items/item_attribute.h"

#include <cstdint>
#include <memory>
#include <string>

constexpr int MAX_SET_OPTION = 512;
constexpr int MAX_SET_PIECE_BONUS = 6;
constexpr int MAX_SET_SPECIAL_OPTION = 2;
constexpr int MAX_SET_FULL_OPTION = 5;

// Bits of the set option byte.
constexpr uint8_t SET_TIER_I = 1;
constexpr uint8_t SET_TIER_II = 2;
constexpr uint8_t SET_BONUS_LEVEL_1 = 4;
constexpr uint8_t SET_BONUS_LEVEL_2 = 8;
constexpr uint8_t SET_TIER_III = 16;
constexpr uint8_t SET_TIER_IV = 32;

struct SetItemTypeEntry
{
    int32_t IsSet = 0;
    int32_t TierI = -1;
    int32_t TierII = -1;
    int32_t TierIII = -1;
    int32_t TierIV = -1;
    int32_t MixLevelA = -1;
    int32_t MixLevelB = -1;
};

struct SetOptionEntry
{
    int32_t Loaded = 0;
    char Name[256] = {};
    int32_t OptionCount = 0;
    int32_t TierOptionIndex[MAX_SET_PIECE_BONUS][2] = {}; // for 1..6 pieces; -1 none
    int32_t TierOptionValue[MAX_SET_PIECE_BONUS][2] = {};
    int32_t SpecialOptionIndex[MAX_SET_SPECIAL_OPTION] = {};
    int32_t SpecialOptionValue[MAX_SET_SPECIAL_OPTION] = {};
    int32_t FullOptionIndex[MAX_SET_FULL_OPTION] = {};
    int32_t FullOptionValue[MAX_SET_FULL_OPTION] = {};
    uint8_t ClassFlags[ITEM_CLASS_COUNT] = {}; // 0 none, 1 any stage, n >= 2 only stage n - 1
};

class CSetItemOption
{
public:
    CSetItemOption();
    virtual ~CSetItemOption();
    CSetItemOption(const CSetItemOption&) = delete;
    CSetItemOption& operator=(const CSetItemOption&) = delete;

    // True when the file was parsed; a file that does not parse keeps the tables as they were.
    bool LoadSetItemType(const std::string& path);
    void LoadSetItemOption(const std::string& path);

    // IsSet of the code; 0 with the check line for a code outside the table.
    int IsSetItem(int code) const;
    // The set option index of a tier bit (1, 2, 16 or 32), or -1.
    int GetOptionTableIndex(int code, int tierBit) const;
    // The set's name for a tier number (1-4), or empty text.
    const char* GetSetOptionName(int code, int tierNumber) const;
    // 1 when the set's full options apply to the class (0-7) and class stage.
    int GetMaxOptionCount(int optionIndex, int characterClass, int classStage) const;
    // Tier bit 1 or 2 for a combination's mix level, or 0.
    int MakeSetOption(int code, int mixLevel) const;
    // A random set item of a weighted category, or 0.
    int GetRandomSetItemCode() const;
    // A random set item of the category, or 0.
    int GenSetTypeByOptionIndex(int category) const;
    // The set option byte of a new item, or 0.
    int GenSetType(int code) const;
    // The same with the stat bonus level decided by two rates in millionths.
    int GenSetTypeByRate(int code, uint32_t rateLevel1, uint32_t rateLevel2) const;

    // The option entry of a set option index, or null outside 0-511.
    const SetOptionEntry* GetSetOption(int optionIndex) const;
    const SetItemTypeEntry* GetSetType(int code) const;
    int CategoryDropRate(int category) const;
    int DropRateTotal() const;

private:
    struct TypeTable;
    struct OptionTable;

    int DrawSetItemOfCategory(int category) const;
    int TierBit(const SetItemTypeEntry& entry) const;

    std::unique_ptr<TypeTable> types_;
    std::unique_ptr<OptionTable> options_;
};

extern CSetItemOption gSetItemOption;
