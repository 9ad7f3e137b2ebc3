#include "world/monsters/custom_monster_attr.h"

CCustomMonsterAttr gCMAttr;

void CCustomMonsterAttr::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCustomMonsterAttr::LoadData comes with the monsters and monster AI.
}
