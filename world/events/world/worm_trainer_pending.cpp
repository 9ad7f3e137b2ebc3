#include "world/events/world/worm_trainer.h"

void CWormTrainer::SyncStartTime()
{
    // TODO(build): the next start of the worm trainer comes with the boss zones and scheduled events.
}

bool CWormTrainer::IsProtectedMonster(int /*monsterClass*/, int /*map*/, int /*x*/, int /*y*/) const
{
    // TODO(build): the worm-trainer zones come with the boss zones and scheduled events.
    return false;
}
