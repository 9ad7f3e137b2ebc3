#include "world/events/world/worm_trainer.h"

void CWormTrainer::SyncStartTime()
{
    // TODO(build): the next start of the worm trainer comes with the boss zones and scheduled events.
}
