#include "world/items/item_use_rules.h"

int TradeCountStamp(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the trade-count stamp comes with the items and inventories.
    return 0;
}
