#include "world/events/world/event_mon_set_base.h"

CEventMonSetBase g_EventMonSetBase;

void CEventMonSetBase::LoadData(const std::string& /*path*/)
{
    // TODO(build): CEventMonSetBase::LoadData comes with the boss zones and scheduled events.
}
