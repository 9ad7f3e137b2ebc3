#include "world/events/world/ferea_boss_zone.h"

FereaBossZone g_FereaBossZone;

void FereaBossZone::LoadData(const std::string& /*path*/)
{
    // TODO(build): FereaBossZone::LoadData comes with the boss zones and scheduled events.
}

void FereaBossZone::Init()
{
    // TODO(build): FereaBossZone::Init comes with the boss zones and scheduled events.
}

void FereaBossZone::FereaBossZoneInit()
{
    // TODO(build): FereaBossZone::FereaBossZoneInit comes with the boss zones and scheduled events.
}

void FereaBossZone::SendZoneInfoToUser(int /*index*/)
{
    // TODO(build): FereaBossZone::SendZoneInfoToUser comes with the boss zones and scheduled events.
}
