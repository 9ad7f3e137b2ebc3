#pragma once
// Moving an item between boxes and equipment slots (head 24).
#include <cstdint>

void CGInventoryItemMoveRecv(const uint8_t* packet, int length, int index);
