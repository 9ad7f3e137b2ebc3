#include "world/events/world/event_management.h"

CEventManagement g_EventManager;

void CEventManagement::LoadData(const std::string& /*path*/)
{
    // TODO(build): CEventManagement::LoadData comes with the boss zones and scheduled events.
}

void CEventManagement::RegEvent(int /*kind*/, void* /*eventObject*/)
{
    // TODO(build): CEventManagement::RegEvent comes with the boss zones and scheduled events.
}

void CEventManagement::Init()
{
    // TODO(build): CEventManagement::Init comes with the boss zones and scheduled events.
}
