#pragma once
// Event inventory messages and box opening (4D 00, 01, 0F, D0 F2).
#include <cstdint>

void CGEventItemGetRequest(const uint8_t* packet, int length, int index);
void CGEventItemDropRequest(const uint8_t* packet, int length, int index);
void CGEventInventoryTimeRecv(const uint8_t* packet, int length, int index);
void CGBoxOpenRecv(const uint8_t* packet, int length, int index);
