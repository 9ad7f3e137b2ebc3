#pragma once
// The zen a player pays for using the warehouse.
#include <cstdint>

// 0 when warehouses are free; else 0.04 x (level + master level)^2, plus 2 x level for a locked
// warehouse, at least 1 and cut to whole tens (100-999) or hundreds (1000 and up).
int32_t CalcWarehouseFee(int32_t level, int32_t masterLevel, int32_t warehousePassword);
