#include "world/monsters/evolution_monster_mng.h"

CEvolutionMonsterMng g_EvoMonMng;

void CEvolutionMonsterMng::LoadData(const std::string& /*path*/)
{
    // TODO(build): CEvolutionMonsterMng::LoadData comes with the monsters and monster AI.
}

void CEvolutionMonsterMng::TimeOut(int /*index*/)
{
    // TODO(build): CEvolutionMonsterMng::TimeOut comes with the monsters and monster AI.
}

void CEvolutionMonsterMng::Awaken(int /*index*/)
{
    // TODO(build): CEvolutionMonsterMng::Awaken comes with the monsters and monster AI.
}

int CEvolutionMonsterMng::TimeLimitMinutes() const
{
    // TODO(build): TimeLimit of "\\Events\\EvolutionMonster.xml" comes with the monsters and monster AI.
    return 0;
}
