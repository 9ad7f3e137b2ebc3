#include "world/events/world/worm_trainer.h"

CWormTrainer g_WormTrainer;

void CWormTrainer::LoadData(const std::string& /*path*/)
{
    // TODO(build): CWormTrainer::LoadData comes with the boss zones and scheduled events.
}

void CWormTrainer::Init()
{
    // TODO(build): CWormTrainer::Init comes with the boss zones and scheduled events.
}
