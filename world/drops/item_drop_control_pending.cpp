#include "world/drops/item_drop_control.h"

void ItemDropControl::DropOnMonsterDeath(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): ItemDropControl::DropOnMonsterDeath comes with the drops and item bags.
}
