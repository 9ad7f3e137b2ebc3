#include "world/monsters/monster_attr.h"

const MONSTER_ATTRIBUTE* CMonsterAttr::FindByClass(int /*monsterClass*/) const
{
    // TODO(build): CMonsterAttr::FindByClass comes with the monster attribute table of the monsters and monster AI.
    return nullptr;
}
