#pragma once
// The event inventory's list, slot and count messages.

// C4 4D 02: the event inventory.
void GCEventInventoryListSend(int index);
// C1 06 4D 03 (slot, count): the new count of an event inventory stack.
void GCEventInventoryItemCountSend(int index, int slot, int count);
// C1 06 4D 03 (position, flag): an event inventory slot changed or was removed.
void GCEventInventoryItemDeleteSend(int index, int position, int flag);
// C1 11 4D 05: one event inventory slot; nothing for an empty one.
void GCEventInventoryItemOneSend(int index, int position);
