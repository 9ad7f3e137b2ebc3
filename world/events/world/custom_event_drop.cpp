#include "world/events/world/custom_event_drop.h"

CCustomEventDrop g_CustomEventDrop;

void CCustomEventDrop::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCustomEventDrop::LoadData comes with the boss zones and scheduled events.
}

void CCustomEventDrop::Init()
{
    // TODO(build): CCustomEventDrop::Init comes with the boss zones and scheduled events.
}
