#pragma once
// The jewel-upgrade table: the jewels a player uses on another item.

// true for a jewel of the jewel-upgrade table
bool IsJewelItem(int code);

class CJewelUpgrade
{
public:
    virtual ~CJewelUpgrade() = default;
    // Applies the jewel at the source position to the item at the target position by the table.
    void UseJewel(int index, int source, int target);
};

extern CJewelUpgrade g_JewelUpgrade;
