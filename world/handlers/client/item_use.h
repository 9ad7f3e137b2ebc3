#pragma once
// Using an inventory item (head 26).
#include <cstdint>

void CGUseItemRecv(const uint8_t* packet, int length, int index);
