#pragma once
// Warehouse zen, closing and password (heads 81-83).
#include <cstdint>

void CGWarehouseMoneyInOutRecv(const uint8_t* packet, int length, int index);
void CGWarehouseUseEnd(const uint8_t* packet, int length, int index);
void CGWarehousePasswordRecv(const uint8_t* packet, int length, int index);
