#include "world/monsters/monster_attr.h"

CMonsterAttr gMAttr;

void CMonsterAttr::LoadMonsterList(const std::string& /*path*/)
{
    // TODO(build): CMonsterAttr::LoadMonsterList comes with the monsters and monster AI.
}
