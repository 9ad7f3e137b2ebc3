#include "world/events/instanced/imperial_guardian.h"

void CImperialGuardian::MonsterAct(int /*index*/)
{
    // TODO(build): the guardian monsters' act comes with the instanced events.
}

void CImperialGuardian::MonsterAttacked(int /*monsterIndex*/, int /*attackerIndex*/)
{
    // TODO(build): the guardian monsters' attacked hook comes with the instanced events.
}

std::vector<ImperialGuardianZoneMonster> CImperialGuardian::GetZoneMonsters(int /*zone*/) const
{
    // TODO(build): the zones' monster lists come with the imperial guardian of the instanced events.
    return {};
}

bool CImperialGuardian::IsAttackableMonster(int /*index*/) const
{
    // TODO(build): the guardian zones come with the instanced events.
    return false;
}
