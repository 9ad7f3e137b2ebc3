#pragma once
// The life, shield, mana and stamina figures of a user, items that vanish or wear out, and the fire cracker.
#include <cstdint>

struct OBJECT_DATA;

// Codes of GCReFillSend and GCManaSend.
constexpr uint8_t REFILL_CURRENT = 0xFF;
constexpr uint8_t REFILL_MAXIMUM = 0xFE;
constexpr uint8_t REFILL_REFUSED = 0xFD;

// C1 14 26 to a user: life and shield.
void GCReFillSend(int index, int life, uint8_t code, uint8_t flag, int shield);
// C1 0C 27 to a user: mana and stamina (the flag is not carried by the message).
void GCManaSend(int index, int mana, uint8_t code, uint8_t flag, int bp);
// C1 05 28: an inventory position was emptied.
void GCInventoryItemDeleteSend(int index, uint8_t position, uint8_t flag);
// C1 06 2A: the durability of an inventory item.
void GCItemDurabilityChangeSend(int index, uint8_t position, uint8_t durability, uint8_t flag);
void GCItemDurabilitySend(int index, uint8_t position, uint8_t durability);
// C1 07 F3 40 to the object's viewport and to the object.
void GCFireCrackerSend(OBJECT_DATA* lpObj);
