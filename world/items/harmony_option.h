#pragma once
// The harmony options of items: the option an item carries and the option table's values.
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
};

extern CJewelOfHarmonySystem gJewelOfHarmonySystem;
