#pragma once
// The harmony options of items: the settings of "HarmonySystem.ini", the option table, the tests the rest of the
// server asks of an item, the option draw, the per-character sums, the trade rule, and the refining, smelting and
// restore jobs of the harmony NPCs (item crafting, world/crafting/jewel_of_harmony*.cpp).
#include "world/data/items/item_attribute.h"

#include <cstdint>
#include <map>
#include <string>

class CItem;
struct OBJECT_DATA;

// Item classes of the harmony option table.
enum HarmonyItemGroup : int
{
    HARMONY_GROUP_NONE = 0,
    HARMONY_GROUP_WEAPON = 1,
    HARMONY_GROUP_STAFF = 2,
    HARMONY_GROUP_ARMOUR = 3,
};

constexpr int HARMONY_CLASS_COUNT = 4;
constexpr int HARMONY_OPTION_COUNT = 16;
constexpr int HARMONY_LEVEL_COUNT = 16;
constexpr int HARMONY_EFFECT_COUNT = 19;

struct HarmonyOptionRecord
{
    int32_t loaded = 0;
    uint8_t RandomWeight = 0;
    uint8_t ReqLevel = 0;
    uint8_t Value[HARMONY_LEVEL_COUNT] = {};
    int32_t ReqMoney[HARMONY_LEVEL_COUNT] = {};
    std::string Name;
};

// The keys of "HarmonySystem.ini" (every default 0).
struct HarmonySettings
{
    int32_t HarmonyJewelMix = 0;
    int32_t RefiningStoneMix = 0;
    int32_t RestoreStrengthenItem = 0;
    int32_t StrengthenItem = 0;
    int32_t SmeltItem = 0;
    int32_t JewelOfHarmonyMixSuccessRate = 0;
    int32_t JewelOfHarmonyMixReqMoney = 0;
    int32_t LowerRefiningStoneMixSuccessRate = 0;
    int32_t HigherRefiningStoneMixSuccessRate = 0;
    int32_t RefiningStoneMixReqMoney = 0;
    int32_t StrengthenItemSuccessRate = 0;
    int32_t SmeltingItemSuccessRate_Normal = 0;
    int32_t SmeltingItemSuccessRate_Enhanced = 0;
};

class CJewelOfHarmonySystem
{
public:
    CJewelOfHarmonySystem() = default;
    virtual ~CJewelOfHarmonySystem() = default;

    // The option table; only a file that parses reads the settings first and replaces the table.
    void LoadHarmonyOptions(const std::string& path);
    // "HarmonySystem.ini" of the data folder; also zeroes the option table.
    void LoadSettings();
    void LoadSettingsFrom(const std::string& path);
    // The smelting limits; a file that does not parse keeps the previous map.
    void LoadSmeltItems(const std::string& path);

    int GetHarmonyOptionType(const CItem& item) const;
    int GetHarmonyOptionLevel(const CItem& item) const;
    // False for socket, pentagram and errtel items; else true when the option index is not 0.
    bool HasHarmonyOption(const CItem& item) const;
    static int GetHarmonyItemClass(int code);
    int GetHarmonyItemClass(const CItem& item) const;
    // A weighted draw among the loaded options of the class whose ReqLevel is at most the item level; 0 for none.
    int DrawHarmonyOption(const CItem& item, int itemClass);
    // harmony byte = (index << 4) | (ReqLevel & 0x0F)
    void AddHarmonyOption(CItem& item, int optionIndex) const;
    // The table's value for a class, option index and level 0-15; 0 outside the table.
    int GetHarmonyOptionValue(int itemClass, int optionIndex, int level) const;
    const HarmonyOptionRecord* Record(int itemClass, int optionIndex) const;

    // The statistics pass: the 19 counters and the figures they add to.
    void ApplyHarmonyEffects(OBJECT_DATA& character) const;
    // The trade rule for the user's trade box.
    bool IsTradeBoxAllowed(int index) const;
    // The lucky-item strengthening with (14,161); 1 when the item is used up.
    int StrengthenLuckyItem(int index, int source, int target);

    // Refining, smelting and restore.
    bool IsSmeltableItem(const CItem& item) const;
    bool IsRefiningStone(int code) const { return code == lowerStone_ || code == higherStone_; }
    // The one item the gemstone box takes.
    bool IsGemstone(int code) const;
    void RefiningStoneMix(int index);
    void RefiningStoneMassMix(int index, int count);
    void RestoreStrengthenItem(int index);
    // 1 when the stone is used up.
    int SmeltItem(int index, int source, int target);
    // NPC classes 368, 369 and 370; always 1 (the talk is handled).
    int OpenHarmonyChaosBox(OBJECT_DATA& npc, OBJECT_DATA& user);

    const HarmonySettings& Settings() const { return settings_; }
    HarmonySettings& MutableSettings() { return settings_; }
    const std::map<int, int>& SmeltLimits() const { return smeltLimits_; }
    bool OptionTableLoaded() const { return optionTableLoaded_; }

private:
    HarmonySettings settings_;
    HarmonyOptionRecord options_[HARMONY_CLASS_COUNT][HARMONY_OPTION_COUNT];
    std::map<int, int> smeltLimits_;
    bool optionTableLoaded_ = false;
    int gemstone_ = ItemCode(14, 41); // the settings reader fixes the same code
    int harmonyJewel_ = 0;
    int lowerStone_ = 0;
    int higherStone_ = 0;
};

extern CJewelOfHarmonySystem gJewelOfHarmonySystem;
