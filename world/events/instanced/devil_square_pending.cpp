#include "world/events/instanced/devil_square.h"

int CDevilSquare::GetMoveDistance(int /*level*/, int /*spawnIndex*/) const
{
    // TODO(build): the devil square's roaming distances come with the instanced events.
    return 0;
}

bool CDevilSquare::GetRespawnCell(int /*level*/, int /*spawnIndex*/, int16_t& /*x*/, int16_t& /*y*/) const
{
    // TODO(build): the devil square's respawn cells come with the instanced events.
    return false;
}
