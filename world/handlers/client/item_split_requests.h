#pragma once
// Item decomposition and stack split requests (35, E8).
#include <cstdint>

void CGItemDecompositionRecv(const uint8_t* packet, int length, int index);
void CGItemSplitRecv(const uint8_t* packet, int length, int index);
