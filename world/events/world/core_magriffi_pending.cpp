#include "world/events/world/core_magriffi.h"

void CCoreMagriffi::ClearBoss()
{
    // TODO(build): CCoreMagriffi::ClearBoss comes with the boss zones and scheduled events.
}

void CCoreMagriffi::BossAttack(int /*bossIndex*/, int /*targetIndex*/)
{
    // TODO(build): the Core Magriffi boss's attack comes with the boss zones and scheduled events.
}

void CCoreMagriffi::BossDie(int /*bossIndex*/)
{
    // TODO(build): the Core Magriffi boss's death comes with the boss zones and scheduled events.
}

bool CCoreMagriffi::CheckIllusionPair(int /*index*/)
{
    // TODO(build): the illusions' end comes with the boss zones and scheduled events.
    return false;
}

void CCoreMagriffi::IllusionMonsterDie(OBJECT_DATA* /*illusion*/)
{
    // TODO(build): CCoreMagriffi::IllusionMonsterDie comes with the boss zones and scheduled events.
}
