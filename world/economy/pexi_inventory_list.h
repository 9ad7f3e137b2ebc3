#pragma once
// The whole companion inventory to its user, with the effects of the equipped companions.

// C4 4E 02: the companion inventory (102 slots).
void GCPexiInventoryListSend(int index);
