#include "world/events/world/core_magriffi.h"

CCoreMagriffi g_CoreMagriffi;

void CCoreMagriffi::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCoreMagriffi::LoadData comes with the boss zones and scheduled events.
}

void CCoreMagriffi::Init()
{
    // TODO(build): CCoreMagriffi::Init comes with the boss zones and scheduled events.
}
