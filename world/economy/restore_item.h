#pragma once
// The buy-back list of items a user sold to NPC shops.

class CRestoreItem
{
public:
    virtual ~CRestoreItem() = default;

    // registers the item sold from the inventory position for that price in the user's buy-back list
    void AddSoldItem(int index, int position, int price);
};

extern CRestoreItem g_RestoreItem;
