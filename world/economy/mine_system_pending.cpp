#include "world/economy/mine_system.h"

void CMineSystem::PlaceTwinkles()
{
    // TODO(build): CMineSystem::PlaceTwinkles comes with the economy and player services.
}

void CMineSystem::TwinkleRespawned(int /*index*/)
{
    // TODO(build): the mining spot's respawn comes with the economy and player services.
}
