#pragma once
// Picking up and dropping items (heads 22 and 23).
#include <cstdint>

void CGItemGetRequest(const uint8_t* packet, int length, int index);
void CGItemDropRequest(const uint8_t* packet, int length, int index);
// The drop of an inventory item to a cell (C1 06 23: x, y, position); forced 1 when the item leaves a character
// by force (death penalty). 1 when the item was thrown or used.
int CGItemDropRequest(const uint8_t* packet, int length, int index, int forced);
