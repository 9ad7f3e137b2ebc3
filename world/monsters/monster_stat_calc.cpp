#include "world/monsters/monster_stat_calc.h"

CMonsterStatCalc g_MonsterStatCalc;

void CMonsterStatCalc::LoadData(const std::string& /*path*/)
{
    // TODO(build): CMonsterStatCalc::LoadData comes with the monsters and monster AI.
}
