#pragma once
// Warehouse zen, closing and password (heads 81-83).
#include <cstdint>

void CGWarehouseMoneyInOutRecv(const uint8_t* packet, int length, int index);
void CGWarehouseUseEnd(const uint8_t* packet, int length, int index);
void CGWarehousePasswordRecv(const uint8_t* packet, int length, int index);
// C1 0C 81: the result (1 done, 0 refused), the warehouse zen and the inventory zen.
void GCWarehouseMoneyResultSend(int index, uint8_t result, int32_t warehouseMoney, int32_t money);
