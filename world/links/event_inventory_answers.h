#pragma once
// The storage answer of the event inventory.
#include <cstdint>

void DGLoadEventInvenItem(const uint8_t* frame, int size);

// C4 4E 02: the companion inventory (102 slots).
void GCPexiInventoryListSend(int index);
