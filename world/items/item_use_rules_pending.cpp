#include "world/items/item_use_rules.h"

cNewJewels g_NewJewels;

void cNewJewels::UseJewel(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the custom jewel rules come with the custom jewels of the items and inventories.
}

int TradeCountStamp(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the trade-count stamp comes with the items and inventories.
    return 0;
}
