#pragma once
// Combination request and closing of the combination box (heads 86, 87).
#include <cstdint>

void CGChaosMixRecv(const uint8_t* packet, int length, int index);
void CGChaosBoxCloseRecv(const uint8_t* packet, int length, int index);

// C2 31: the combination box's slots (window kind 3, or 5 with the trainer flag).
void GCChaosBoxItemListSend(int index, int trainer);
