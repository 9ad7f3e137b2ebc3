#pragma once
// Item rules a player applies with one inventory item to another.

// Adds a trade count to the item at the target position; 1 on success.
int TradeCountStamp(int index, int source, int target);
