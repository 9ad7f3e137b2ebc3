#pragma once
// The storage answer of an item creation: the serial, then the delivery by destination code.
#include <cstdint>

void ItemSerialCreateRecv(const uint8_t* frame, int size);

// Asks the storage service for a serial for a new item (C1 52); the answer places it by the destination
// (0-116 the ground of that map at x, y; other codes boxes and inventories).
void ItemCreate(int index, int destination, int x, int y, int itemCode, int level, int durability, int skill, int luck,
                int option, int lootOwner, int excellent, int setOption, int64_t expiry, const uint8_t* sockets,
                uint8_t socketBonus);
