#include "world/events/instanced/event_map_integration.h"

void EventMapPointIntegration::CalcNextLimitReset()
{
    // TODO(build): EventMapPointIntegration::CalcNextLimitReset comes with the instanced events.
}

bool EventMapPointIntegration::AddDoppelgangerMobKill(int /*userIndex*/, int& /*totalPoints*/, int& /*addedPoints*/)
{
    // TODO(build): the event-map kill points come with the instanced events.
    return false;
}
