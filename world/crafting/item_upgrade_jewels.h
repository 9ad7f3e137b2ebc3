#pragma once
// The jewels used on another item of the inventory (Items\\ItemUpgradeJewel.xml): which targets a jewel accepts,
// its success rate and, by the jewel's code, its effect.
#include <cstdint>
#include <string>
#include <vector>

struct JewelRateChange
{
    uint8_t Kind = 255;
    uint8_t Level = 255;
    uint8_t Option = 255;
    uint32_t Increase = 0;
    uint32_t Decrease = 0;
};

struct ItemUpgradeJewelRule
{
    int16_t Type = -1;
    int16_t Index = -1;
    uint32_t Rate = 0; // per 10000
    uint8_t LevelMin = 255;
    uint8_t LevelMax = 255;
    uint8_t Normal = 255;
    uint8_t Excellent = 255;
    uint8_t Ancient = 255;
    uint8_t Socket = 255;
    std::vector<JewelRateChange> RateChanges;

    int Code() const { return Type * 512 + Index; }
};

class CItem;

class ItemUpgradeJewels
{
public:
    virtual ~ItemUpgradeJewels() = default;

    // Clears the rules and loads "Items\\ItemUpgradeJewel.xml" of the data folder.
    void Init();
    void Clear() { rules_.clear(); }
    void LoadFile(const std::string& path);

    bool IsUpgradeJewel(int code) const;
    // The whole use, answers included.
    bool UseJewel(int index, int source, int target);
    // The checks and the effect; true when the jewel is to be consumed.
    bool ApplyJewel(int index, int source, int target, const ItemUpgradeJewelRule& rule);

    // The rule's rate with its applying changes (unsigned 32-bit arithmetic).
    static uint32_t RateFor(const ItemUpgradeJewelRule& rule, const CItem& item);
    const std::vector<ItemUpgradeJewelRule>& Rules() const { return rules_; }

private:
    const ItemUpgradeJewelRule* FindRule(int code) const;

    std::vector<ItemUpgradeJewelRule> rules_;
};

extern ItemUpgradeJewels g_ItemUpgradeJewels;
