#include "world/events/world/scramble_word.h"

CScrambleWorld g_ScrambleWorld;

void CScrambleWorld::LoadData(const std::string& /*path*/)
{
    // TODO(build): CScrambleWorld::LoadData comes with the boss zones and scheduled events.
}

void CScrambleWorld::Init()
{
    // TODO(build): CScrambleWorld::Init comes with the boss zones and scheduled events.
}
