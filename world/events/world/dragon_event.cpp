#include "world/events/world/dragon_event.h"

std::unique_ptr<CDragonEvent> DragonEvent;

void CDragonEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CDragonEvent::LoadData comes with the boss zones and scheduled events.
}
