#include "world/drops/item_bags.h"

bool MonsterItemBagManager::DropForMonster(int /*monsterIndex*/, int /*map*/)
{
    // TODO(build): MonsterItemBagManager::DropForMonster comes with the monster item bags.
    return false;
}
