#pragma once
// Picking up and dropping items (heads 22 and 23).
#include <cstdint>

void CGItemGetRequest(const uint8_t* packet, int length, int index);
void CGItemDropRequest(const uint8_t* packet, int length, int index);
