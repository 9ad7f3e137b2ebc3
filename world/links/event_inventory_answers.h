#pragma once
// The storage answer of the event inventory.
#include <cstdint>

void DGLoadEventInvenItem(const uint8_t* frame, int size);
