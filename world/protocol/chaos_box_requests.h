#pragma once
// The combination box: the request of a combination by number, its closing (heads 86, 87), and the box list
// that every recipe sends after it changed the box.
#include <cstdint>

void CGChaosMixRecv(const uint8_t* packet, int length, int index);
void CGChaosBoxCloseRecv(const uint8_t* packet, int length, int index);
// C1 05 88: whether the bag has room for the count of the mass recipe's results (C1 04 88, 1 or 0).
void CGChaosMixMassCountCheck(const uint8_t* packet, int length, int index);
// C2 31 with the box's items, while the combination window (kind 7, or 13 with the pet-trainer flag) is
// being filled.
void GCChaosBoxItemListSend(int index, bool petTrainer);
