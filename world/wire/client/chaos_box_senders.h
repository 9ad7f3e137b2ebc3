#pragma once
// The box list that every recipe sends after it changed the combination box.

// C2 31 with the box's items, while the combination window (kind 7, or 13 with the pet-trainer flag) is
// being filled.
void GCChaosBoxItemListSend(int index, bool petTrainer);
