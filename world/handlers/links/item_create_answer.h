#pragma once
// The storage answer of an item creation: the serial, then the delivery by destination code.
#include "world/wire/item_create.h"

#include <cstdint>

void ItemSerialCreateRecv(const uint8_t* frame, int size);
