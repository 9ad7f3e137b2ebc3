#include "world/crafting/item_upgrade_jewels.h"

ItemUpgradeJewels g_ItemUpgradeJewels;

void ItemUpgradeJewels::Init()
{
    // TODO(build): ItemUpgradeJewels::Init comes with the item crafting.
}
