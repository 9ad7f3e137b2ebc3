#include "world/links/crywolf_answers.h"

void DGCrywolfSyncRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (crywolf state synchronisation)
}

void DGCrywolfInfoLoadRecv(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (crywolf state synchronisation)
}
