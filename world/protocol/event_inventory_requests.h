#pragma once
// Event inventory messages and box opening (4D 00, 01, 0F, D0 F2).
#include <cstdint>

void CGEventItemGetRequest(const uint8_t* packet, int length, int index);
void CGEventItemDropRequest(const uint8_t* packet, int length, int index);
void CGEventInventoryTimeRecv(const uint8_t* packet, int length, int index);
void CGBoxOpenRecv(const uint8_t* packet, int length, int index);

// 1 January 1970 UTC seconds of the event inventory period's end (0 without a valid date).
uint32_t EventInventoryPeriodEnd();

// C4 4D 02: the event inventory.
void GCEventInventoryListSend(int index);
// C1 06 4D 03 (slot, count): the new count of an event inventory stack.
void GCEventInventoryItemCountSend(int index, int slot, int count);
// C1 06 4D 03 (position, flag): an event inventory slot changed or was removed.
void GCEventInventoryItemDeleteSend(int index, int position, int flag);
// C1 11 4D 05: one event inventory slot; nothing for an empty one.
void GCEventInventoryItemOneSend(int index, int position);
