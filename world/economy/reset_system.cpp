#include "world/economy/reset_system.h"

CResetFree g_ResetSystem;

void CResetFree::LoadResetSystem(const std::string& /*path*/)
{
    // TODO(build): CResetFree::LoadResetSystem comes with the economy and player services.
}
