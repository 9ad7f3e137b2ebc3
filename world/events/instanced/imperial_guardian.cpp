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
