#include "world/events/instanced/chaos_castle.h"

int CChaosCastle::GetMoveDistance(int /*level*/, int /*spawnIndex*/) const
{
    // TODO(build): the chaos castle's roaming distances come with the instanced events.
    return 0;
}
