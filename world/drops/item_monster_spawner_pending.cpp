#include "world/drops/item_monster_spawner.h"

bool ItemMonsterSpawner::IsSpawnedClass(int /*monsterClass*/) const
{
    // TODO(build): the item-monster spawner comes with the drops and item bags.
    return false;
}

bool ItemMonsterSpawner::IsAttackBlocked(int /*attacker*/, int /*target*/) const
{
    // TODO(build): the item-monster spawner comes with the drops and item bags.
    return false;
}
