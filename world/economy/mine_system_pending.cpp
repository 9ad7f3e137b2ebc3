#include "world/economy/mine_system.h"

void CMineSystem::PlaceTwinkles()
{
    // TODO(build): CMineSystem::PlaceTwinkles comes with the economy and player services.
}

void CMineSystem::ResetTwinkleOnRespawn(int /*index*/)
{
    // TODO(build): the mining spot's respawn comes with the economy and player services.
}

bool CMineSystem::IsMining(int /*index*/) const
{
    // TODO(build): the mining state comes with the mining of the economy and player services.
    return false;
}

void CMineSystem::CancelMining(int /*index*/)
{
    // TODO(build): CMineSystem::CancelMining comes with the mining of the economy and player services.
}
