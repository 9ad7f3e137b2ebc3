#include "world/drops/item_monster_spawner.h"

bool ItemMonsterSpawner::IsSpawnedClass(int /*monsterClass*/) const
{
    // TODO(build): ItemMonsterSpawner::IsSpawnedClass comes with the drops and item bags.
    return false;
}
