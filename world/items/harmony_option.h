#pragma once
// The harmony options of items: the option an item carries and the option table's values.
#include <cstdint>

class CItem;

// Item groups of the harmony option table.
enum HarmonyItemGroup : int
{
    HARMONY_GROUP_WEAPON = 1,
    HARMONY_GROUP_STAFF = 2,
    HARMONY_GROUP_ARMOUR = 3,
};

class CJewelOfHarmonySystem
{
public:
    virtual ~CJewelOfHarmonySystem() = default;

    bool HasHarmonyOption(const CItem& item) const;
    // true when the item may take a harmony option
    bool CanReceiveHarmony(const CItem& item) const;
    // The table's byte value for an item group, option kind and harmony level 0-15.
    int GetHarmonyOptionValue(int group, int kind, int level) const;
    // the combination-box recipes 34 (refining stones, one or the mass count) and 35 (restore)
    void RefiningStoneMix(int index);
    void RefiningStoneMassMix(int index, int count);
    void RestoreStrengthenItem(int index);
    // the two items a player uses on another item: the smelting and the restoring one
    bool IsHarmonyUseItem(int code) const;
    // smelts or restores the harmony option of the item at the target position; 1 on success
    int UseHarmonyItem(int index, int source, int target);

    // The gemstone refinement settings of the harmony option load; the mass refinement runs only while
    // HarmonyJewelMix is 1 and the option table has been loaded.
    int32_t HarmonyJewelMix = 0;
    int32_t JewelOfHarmonyMixSuccessRate = 0;
    int32_t JewelOfHarmonyMixReqMoney = 0;
    bool OptionTableLoaded = false;
};

extern CJewelOfHarmonySystem gJewelOfHarmonySystem;

// True when the user's trade box holds no item that the harmony rules keep from trading.
bool gObjTradeHarmonyCheck(int index);
