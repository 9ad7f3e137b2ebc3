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
