#include "world/events/instanced/event_map_integration.h"

EventMapPointIntegration g_EventMapPointIntegration;

void EventMapPointIntegration::LoadSettings(const std::string& /*path*/)
{
    // TODO(build): EventMapPointIntegration::LoadSettings comes with the instanced events.
}
