#include "world/economy/grand_reset.h"

CGrandReset g_GrandReset;

void CGrandReset::LoadGrandReset(const std::string& /*path*/)
{
    // TODO(build): CGrandReset::LoadGrandReset comes with the economy and player services.
}

void CGrandReset::GrandResetCommand(OBJECT_DATA* /*user*/) {}
