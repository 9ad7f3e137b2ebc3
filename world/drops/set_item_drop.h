#pragma once
// The set item drop manager (\\Items\\SetItemDropManager.xml): rules by monster, map and killer level, each a
// weighted list of entries that give a count of random set items.
#include "world/drops/drop_rolls.h"

#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct SETITEMDROP_ITEM
{
    uint8_t Cat = 0; // 255 any category
    uint8_t MinLevel = 0;
    uint8_t MaxLevel = 0;
    uint8_t Count = 0;
    uint8_t Skill = 0;  // 255 random
    uint8_t Luck = 0;   // 255 random
    uint8_t Option = 0; // 255 random 0-6
    uint8_t Exc[DROP_EXC_BYTES] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    int32_t DropRate = 0;
};

struct SETITEMDROP_RULE
{
    uint16_t MonsterIndex = 0; // 65535 any; 65535 sets no limit on the levels
    uint16_t MonsterMinLevel = 0;
    uint16_t MonsterMaxLevel = 0;
    uint16_t PlayerMinLevel = 0;
    uint16_t PlayerMaxLevel = 0;
    uint8_t MapNumber = 0; // 255 any
    std::vector<SETITEMDROP_ITEM> Items;
};

class CSetItemDrop
{
public:
    virtual ~CSetItemDrop() = default;

    // "\\Items\\SetItemDropManager.xml"
    void LoadData(const std::string& path);
    // True when the manager dropped (the ordinary drop must not follow).
    bool DropItem(OBJECT_DATA* monster, OBJECT_DATA* killer);
    // One qualifying rule with equal chance, or null.
    const SETITEMDROP_RULE* SelectRule(OBJECT_DATA* killer, OBJECT_DATA* monster) const;

    int32_t DropUseRate() const { return dropUseRate_; }
    const std::vector<SETITEMDROP_RULE>& Rules() const { return rules_; }

private:
    int32_t dropUseRate_ = 0; // per 1,000,000
    std::vector<SETITEMDROP_RULE> rules_;
};

extern CSetItemDrop gSetItemDrop;
