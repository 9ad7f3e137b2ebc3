#include "world/events/instanced/event_map_integration.h"

EventMapPointIntegration g_EventMapPointIntegration;

void EventMapPointIntegration::LoadSettings(const std::string& /*path*/)
{
    // TODO(build): EventMapPointIntegration::LoadSettings comes with the instanced events.
}

void EventMapPointIntegration::DGAnsEventMapEnterCount(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (instanced events)
}

void EventMapPointIntegration::DG_Ans_EventMapInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (instanced events)
}
