#include "world/economy/mine_system.h"

CMineSystem g_MineSystem;

void CMineSystem::LoadData()
{
    // TODO(build): CMineSystem::LoadData comes with the economy and player services.
}
