#include "world/monsters/raklion_monster_mng.h"

CRaklionMonsterMng g_RaklionMonsterMng;

void CRaklionMonsterMng::LoadSpawnList(const std::string& /*path*/)
{
    // TODO(build): CRaklionMonsterMng::LoadSpawnList comes with the monsters and monster AI.
}

void CRaklionMonsterMng::CreateAllMonsters()
{
    // TODO(build): CRaklionMonsterMng::CreateAllMonsters comes with the monsters and monster AI.
}
