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

bool FereaBossZone::IsInBossZone(int /*index*/) const
{
    // TODO(build): the open boss zone of map 112 (boss zones and scheduled events).
    return false;
}

bool FereaBossZone::RefusesTeleport(int /*index*/, int /*x*/, int /*y*/) const
{
    // TODO(build): the boss zone's teleport rule (boss zones and scheduled events).
    return false;
}
