#include "world/monsters/monster_set_base.h"

CMonsterSetBase gMSetBase;

void CMonsterSetBase::AllocSpawnTable(int /*count*/)
{
    // TODO(build): CMonsterSetBase::AllocSpawnTable comes with the monsters and monster AI.
}

void CMonsterSetBase::FreeSpawnTable()
{
    // TODO(build): CMonsterSetBase::FreeSpawnTable comes with the monsters and monster AI.
}

void CMonsterSetBase::LoadSpawnList(const std::string& /*path*/)
{
    // TODO(build): CMonsterSetBase::LoadSpawnList comes with the monsters and monster AI.
}
