#pragma once
// The companion inventory's one-slot, equipment and action-result messages (its list, which sets the
// equipped companions' effects, is economy/pexi_inventory_list.h).

// C1 12 4E 05: one companion inventory slot; nothing for an empty one.
void GCPexiInventoryItemOneSend(int index, int position);
// C1 12 4E 06 to the viewport: the companion of equipped slot `flag` (0 or 1); an empty slot as 0xFF bytes.
void GCPexiEquipmentChangeSend(int index, int flag);
// C1 06 4E 04: the companion slot was emptied.
void GCPexiUseResultSend(int index, int slot);
