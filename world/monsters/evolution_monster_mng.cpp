#include "world/monsters/evolution_monster_mng.h"

CEvolutionMonsterMng g_EvoMonMng;

void CEvolutionMonsterMng::LoadData(const std::string& /*path*/)
{
    // TODO(build): CEvolutionMonsterMng::LoadData comes with the monsters and monster AI.
}
