#include "world/events/siege/castle_siege.h"

CCastleSiege g_CastleSiege;

void CCastleSiege::Clear()
{
    // TODO(build): CCastleSiege::Clear comes with the castle siege and faction wars.
}

int CCastleSiege::PrepareLoad(int /*group*/)
{
    // TODO(build): CCastleSiege::PrepareLoad comes with the castle siege and faction wars.
    return 0;
}

int CCastleSiege::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCastleSiege::LoadData comes with the castle siege and faction wars.
    return 0;
}

void CCastleSiege::LoadPreFixData(const std::string& /*path*/)
{
    // TODO(build): CCastleSiege::LoadPreFixData comes with the castle siege and faction wars.
}
