#include "world/events/world/worm_trainer.h"

bool CWormTrainer::IsProtectedMonster(int /*monsterClass*/, int /*map*/, int /*x*/, int /*y*/) const
{
    // TODO(build): the worm-trainer zones come with the boss zones and scheduled events.
    return false;
}
