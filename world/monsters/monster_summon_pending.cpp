#include "world/monsters/monster_actions.h"

void gObjSetSummonTarget(OBJECT_DATA* /*user*/, int /*target*/)
{
    // TODO(build): gObjSetSummonTarget comes with the monsters and monster AI.
}
