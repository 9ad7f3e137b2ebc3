#include "world/drops/monster_item_drop_by_condition.h"

void CMonsterItemDropByCondition::MonsterDie(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): the conditional drops come with the drops and item bags.
}
