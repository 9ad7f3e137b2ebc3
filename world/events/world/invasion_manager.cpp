#include "world/events/world/invasion_manager.h"

CInvasionManager g_InvasionManager;

void CInvasionManager::LoadData(const std::string& /*path*/)
{
    // TODO(build): CInvasionManager::LoadData comes with the boss zones and scheduled events.
}

void CInvasionManager::Init()
{
    // TODO(build): CInvasionManager::Init comes with the boss zones and scheduled events.
}
