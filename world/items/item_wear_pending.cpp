#include "world/items/item.h"

// TODO(build): the wear operations of the items (wear counter, thresholds and margins, the durability state)
// come with the items and inventories; until then items do not wear.

int CItem::WearOnce()
{
    return 0;
}

int CItem::WearByTime(int /*amount*/, int /*wearer*/)
{
    return 0;
}

int CItem::WearMeleeWeapon(int /*damage*/, int /*wearer*/)
{
    return 0;
}

int CItem::WearRangedWeapon(int /*damage*/, int /*wearer*/)
{
    return 0;
}

int CItem::WearMagicWeapon(int /*damage*/, int /*wearer*/)
{
    return 0;
}

int CItem::WearArmor(int /*damage*/, int /*wearer*/)
{
    return 0;
}

int CItem::WearLuckyItem(int /*wearer*/)
{
    return 0;
}
