#include "world/monsters/monster_item_mng.h"

CMonsterItemMng g_MonsterItemMng;

void CMonsterItemMng::Init()
{
    // TODO(build): CMonsterItemMng::Init comes with the monsters and monster AI.
}
