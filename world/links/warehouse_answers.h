#pragma once
// The storage answers of the warehouse: its contents, and no warehouse yet.
#include <cstdint>

void DGGetWarehouseList(const uint8_t* frame, int size);
void DGAnsWarehouseNotFound(const uint8_t* frame, int size);
