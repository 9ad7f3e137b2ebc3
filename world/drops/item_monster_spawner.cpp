#include "world/drops/item_monster_spawner.h"

ItemMonsterSpawner& ItemMonsterSpawner::GetInstance()
{
    static ItemMonsterSpawner spawner;
    return spawner; // TODO(build): the spawner's lists come with the drops and item bags.
}

void ItemMonsterSpawner::LoadData()
{
    // TODO(build): ItemMonsterSpawner::LoadData comes with the drops and item bags.
}
