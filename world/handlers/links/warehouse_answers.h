#pragma once
// The warehouse answers of the storage service: the warehouse, or no warehouse stored yet. The load, the saves
// and the move check are in warehouse_requests.h.
#include <cstdint>

void DGGetWarehouseList(const uint8_t* frame, int size);
void DGAnsWarehouseNotFound(const uint8_t* frame, int size);
