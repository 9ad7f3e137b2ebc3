#include "world/events/world/nixies_lake.h"

CNixiesLakeBossZone g_NixiesLakeBossZone;

void CNixiesLakeBossZone::LoadData(const std::string& /*path*/)
{
    // TODO(build): CNixiesLakeBossZone::LoadData comes with the boss zones and scheduled events.
}

void CNixiesLakeBossZone::Init()
{
    // TODO(build): CNixiesLakeBossZone::Init comes with the boss zones and scheduled events.
}

int CNixiesLakeBossZone::IsUserInZoneArea(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CNixiesLakeBossZone::IsUserInZoneArea comes with the boss zones and scheduled events.
    return 0;
}

void CNixiesLakeBossZone::LeaveBossZone()
{
    // TODO(build): CNixiesLakeBossZone::LeaveBossZone comes with the boss zones and scheduled events.
}
