#include "world/crafting/socket_chaos.h"

CSocketChaos g_SocketChaos;

void CSocketChaos::LoadSocketItemUpgrade(const std::string& /*path*/)
{
    // TODO(build): CSocketChaos::LoadSocketItemUpgrade comes with the item crafting.
}

void CSocketChaos::LoadSeedSphereUpgrade(const std::string& /*path*/)
{
    // TODO(build): CSocketChaos::LoadSeedSphereUpgrade comes with the item crafting.
}
