#include "world/monsters/evolution_monster_mng.h"

bool CEvolutionMonsterMng::AllowsMonsterSkill(int /*index*/) const
{
    // TODO(build): the evolving monsters' skill check comes with the evolving monsters.
    return false;
}
