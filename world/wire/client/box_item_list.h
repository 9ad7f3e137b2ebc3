#pragma once
// The C2 31 list of a box's occupied positions (warehouse, combination box): position and item per entry.
#include <cstdint>

class CItem;

void GCBoxItemListSend(int index, uint8_t kind, const CItem* items, int size);
