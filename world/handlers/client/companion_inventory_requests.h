#pragma once
// Companion inventory messages (4E 00, 4E 09).
#include <cstdint>

void CGPexiItemGetRequest(const uint8_t* packet, int length, int index);
void CGPexiSellRequestRecv(const uint8_t* packet, int length, int index);
