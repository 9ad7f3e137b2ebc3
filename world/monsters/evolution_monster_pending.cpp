#include "world/monsters/evolution_monster_mng.h"

int CEvolutionMonsterMng::GetOwnerIndex(int /*index*/) const
{
    // TODO(build): the evolving monsters come with the monsters and monster AI.
    return -1;
}
