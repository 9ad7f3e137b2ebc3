#include "world/crafting/jewel_upgrade.h"

CJewelUpgrade g_JewelUpgrade;

bool IsJewelItem(int /*code*/)
{
    // TODO(build): the jewel-upgrade table comes with the jewel upgrades of the item crafting.
    return false;
}

void CJewelUpgrade::UseJewel(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): CJewelUpgrade::UseJewel comes with the jewel upgrades of the item crafting.
}
