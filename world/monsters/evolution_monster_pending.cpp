#include "world/monsters/evolution_monster_mng.h"

void CEvolutionMonsterMng::OnMonsterDie(OBJECT_DATA* /*lpMonster*/, OBJECT_DATA* /*lpKiller*/)
{
    // TODO(build): CEvolutionMonsterMng::OnMonsterDie comes with the evolving monsters.
}

bool CEvolutionMonsterMng::IsEnabled() const
{
    // TODO(build): the Enable setting of the evolving monsters comes with the monsters and monster AI.
    return false;
}

bool CEvolutionMonsterMng::AllowsMonsterSkill(int /*index*/) const
{
    // TODO(build): the evolving monsters' skill check comes with the evolving monsters.
    return false;
}

int CEvolutionMonsterMng::GetOwnerIndex(int /*index*/) const
{
    // TODO(build): the evolving monsters come with the monsters and monster AI.
    return -1;
}
