#include "world/monsters/make_monster.h"

void MakeMonsterInit()
{
    // TODO(build): MakeMonsterInit comes with the monsters and monster AI.
}
