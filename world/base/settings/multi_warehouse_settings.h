#pragma once
// The multi-warehouse group (data folder + "\\Character\\MultiWarehouse.xml"), per VIP level 0 to 4.
#include <cstdint>

constexpr int WAREHOUSE_VIP_LEVEL_COUNT = 5;

struct MultiWarehouseSettings
{
    int32_t WareEnable[WAREHOUSE_VIP_LEVEL_COUNT] = {};
    int32_t WareCount[WAREHOUSE_VIP_LEVEL_COUNT] = {};
    int32_t DelayEnable[WAREHOUSE_VIP_LEVEL_COUNT] = {};
    int32_t DelayTime[WAREHOUSE_VIP_LEVEL_COUNT] = {}; // milliseconds
};
