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

void CDevilSquare::RegenMonster(int /*index*/)
{
    // TODO(build): CDevilSquare::RegenMonster comes with the instanced events.
}

void CDevilSquare::UserDied(int /*index*/)
{
    // TODO(build): CDevilSquare::UserDied comes with the instanced events.
}
