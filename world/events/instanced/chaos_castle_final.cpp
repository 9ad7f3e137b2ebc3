#include "world/events/instanced/chaos_castle_final.h"

ChaosCastleFinal g_ChaosCastleFinal;

void ChaosCastleFinal::LoadSettings(const std::string& /*path*/)
{
    // TODO(build): ChaosCastleFinal::LoadSettings comes with the instanced events.
}

void ChaosCastleFinal::LoadMonsterList(const std::string& /*path*/)
{
    // TODO(build): ChaosCastleFinal::LoadMonsterList comes with the instanced events.
}

void ChaosCastleFinal::DGAnsChaosCastleFinalRanking(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (instanced events)
}

int ChaosCastleFinal::GetCurrentState() const
{
    // TODO(build): the survival event's states (instanced events).
    return 0;
}
