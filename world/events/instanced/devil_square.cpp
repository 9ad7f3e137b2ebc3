#include "world/events/instanced/devil_square.h"

CDevilSquare g_DevilSquare;

void CDevilSquare::LoadEventSettings(const std::string& /*path*/)
{
    // TODO(build): CDevilSquare::LoadEventSettings comes with the instanced events.
}

void CDevilSquare::LoadMonsterList(const std::string& /*path*/)
{
    // TODO(build): CDevilSquare::LoadMonsterList comes with the instanced events.
}

void CDevilSquare::Init()
{
    // TODO(build): CDevilSquare::Init comes with the instanced events.
}
