#pragma once
// The combination box: the request of a combination by number and its closing (heads 86, 87); the box list
// that every recipe sends is in chaos_box_senders.h.
#include <cstdint>

void CGChaosMixRecv(const uint8_t* packet, int length, int index);
void CGChaosBoxCloseRecv(const uint8_t* packet, int length, int index);
// C1 05 88: whether the bag has room for the count of the mass recipe's results (C1 04 88, 1 or 0).
void CGChaosMixMassCountCheck(const uint8_t* packet, int length, int index);
