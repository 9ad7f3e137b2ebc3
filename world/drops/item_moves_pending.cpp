// What the item drop asks of the item bags and the item monster spawner before they are built.
#include "world/drops/item_bags.h"
#include "world/drops/item_monster_spawner.h"

uint8_t CommonItemBagManager::UseBag(int /*userIndex*/, int /*itemCode*/, int /*itemLevel*/)
{
    // TODO(build): the common bags come with the item bags.
    return 2;
}

const SPAWNER_ITEM* ItemMonsterSpawner::FindItem(int /*itemCode*/) const
{
    // TODO(build): the spawner items come with the item monster spawner of the item bags.
    return nullptr;
}

bool ItemMonsterSpawner::CreateSpot(int /*userIndex*/, int /*itemCode*/)
{
    // TODO(build): the spawner spots come with the item monster spawner of the item bags.
    return false;
}
