#include "world/base/warehouse_fee.h"

#include "world/base/config_ardo.h"
#include "world/base/config_read.h"

int32_t CalcWarehouseFee(int32_t level, int32_t masterLevel, int32_t warehousePassword)
{
    if (gConfigread.FreeWarehouse == 1)
    {
        return 0;
    }
    // Wrapping 32-bit square, as the stored levels never come near it.
    const uint32_t sum = static_cast<uint32_t>(level) + static_cast<uint32_t>(masterLevel);
    const auto x = static_cast<int32_t>(sum * sum);
    auto fee = static_cast<int32_t>(x * 0.1 * 0.4);
    if (gConfigArdo.EnableWarehouseLock == 1 && warehousePassword != 0)
    {
        fee += 2 * level;
    }
    if (fee < 1)
    {
        fee = 1;
    }
    if (fee >= 1000)
    {
        fee = fee / 100 * 100;
    }
    else if (fee >= 100)
    {
        fee = fee / 10 * 10;
    }
    return fee == 0 ? 1 : fee;
}
