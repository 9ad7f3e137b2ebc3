#include "world/economy/mine_system.h"

bool CMineSystem::IsMining(int /*index*/) const
{
    // TODO(build): the mining state comes with the mining of the economy and player services.
    return false;
}

void CMineSystem::CancelMining(int /*index*/)
{
    // TODO(build): CMineSystem::CancelMining comes with the mining of the economy and player services.
}
