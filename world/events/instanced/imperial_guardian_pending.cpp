#include "world/events/instanced/imperial_guardian.h"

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
