#pragma once
// Item rules a player applies with one inventory item to another.

// The seven custom jewels (14,500)-(14,506) on the item at the target position.
class cNewJewels
{
public:
    virtual ~cNewJewels() = default;
    void UseJewel(int index, int source, int target);
};

extern cNewJewels g_NewJewels;

// Adds a trade count to the item at the target position; 1 on success.
int TradeCountStamp(int index, int source, int target);
