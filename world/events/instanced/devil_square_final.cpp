#include "world/events/instanced/devil_square_final.h"

CDevilSquareFinal g_DevilSquareFinal;

void CDevilSquareFinal::LoadSettings(const std::string& /*path*/)
{
    // TODO(build): CDevilSquareFinal::LoadSettings comes with the instanced events.
}

void CDevilSquareFinal::LoadMonsterList(const std::string& /*path*/)
{
    // TODO(build): CDevilSquareFinal::LoadMonsterList comes with the instanced events.
}

void CDevilSquareFinal::GDReqDSFGoFinalParty(int /*stage*/)
{
    // TODO(build): the request C1 FD 05 (instanced events)
}

void CDevilSquareFinal::RegenMonster(int /*index*/)
{
    // TODO(build): CDevilSquareFinal::RegenMonster comes with the instanced events.
}

void CDevilSquareFinal::SendResultsToUser(int /*index*/)
{
    // TODO(build): the tournament results of a respawned user come with the instanced events.
}
