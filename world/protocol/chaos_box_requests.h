#pragma once
// Combination request and closing of the combination box (heads 86, 87).
#include <cstdint>

void CGChaosMixRecv(const uint8_t* packet, int length, int index);
void CGChaosBoxCloseRecv(const uint8_t* packet, int length, int index);
