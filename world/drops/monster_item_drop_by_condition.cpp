#include "world/drops/monster_item_drop_by_condition.h"

CMonsterItemDropByCondition g_MonsterItemDropByCondition;

void CMonsterItemDropByCondition::LoadScript(const std::string& /*path*/)
{
    // TODO(build): CMonsterItemDropByCondition::LoadScript comes with the drops and item bags.
}
