#include "world/events/siege/arca_battle.h"

CArcaBattle g_ArcaBattle;

void CArcaBattle::LoadData(const std::string& /*path*/)
{
    // TODO(build): CArcaBattle::LoadData comes with the castle siege and faction wars.
}

void CArcaBattle::LoadBootyMixData(const std::string& /*path*/)
{
    // TODO(build): CArcaBattle::LoadBootyMixData comes with the castle siege and faction wars.
}

int CArcaBattle::IsActiveToday() const
{
    // TODO(build): CArcaBattle::IsActiveToday comes with the castle siege and faction wars.
    return 0;
}

void CArcaBattle::Init()
{
    // TODO(build): CArcaBattle::Init comes with the castle siege and faction wars.
}
