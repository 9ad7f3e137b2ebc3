#include "world/drops/item_bags.h"

CommonItemBagManager g_CommonItemBagManager;

EventItemsBagManager g_EventItemsBagManager;

MonsterItemBagManager g_MonsterItemBagManager;

CItemBagRenewall g_ItemBagRenewall;

void CommonItemBagManager::LoadBags()
{
    // TODO(build): CommonItemBagManager::LoadBags comes with the drops and item bags.
}

void EventItemsBagManager::LoadBags()
{
    // TODO(build): EventItemsBagManager::LoadBags comes with the drops and item bags.
}

void MonsterItemBagManager::LoadBags()
{
    // TODO(build): MonsterItemBagManager::LoadBags comes with the drops and item bags.
}

void CItemBagRenewall::LoadBags(const std::string& /*path*/)
{
    // TODO(build): CItemBagRenewall::LoadBags comes with the drops and item bags.
}
