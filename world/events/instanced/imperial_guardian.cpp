#include "world/events/instanced/imperial_guardian.h"

CImperialGuardian g_ImperialGuardian;

void CImperialGuardian::LoadSettings(const std::string& /*path*/)
{
    // TODO(build): CImperialGuardian::LoadSettings comes with the instanced events.
}

void CImperialGuardian::UserDied(int /*index*/)
{
    // TODO(build): CImperialGuardian::UserDied comes with the instanced events.
}

int CImperialGuardian::GetUserZone(int /*index*/) const
{
    // TODO(build): the zones of the imperial guardian (instanced events).
    return -1;
}

void CImperialGuardian::CGEnterPortalRecv(int /*index*/, int /*portal*/)
{
    // TODO(build): the portal entry of the imperial guardian (instanced events).
}
