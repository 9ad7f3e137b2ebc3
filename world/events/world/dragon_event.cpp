#include "world/events/world/dragon_event.h"

std::unique_ptr<CDragonEvent> DragonEvent;

void CDragonEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CDragonEvent::LoadData comes with the boss zones and scheduled events.
}

void CDragonEvent::Start()
{
    // TODO(build): the invasion start (boss zones and scheduled events)
}

void CDragonEvent::End()
{
    // TODO(build): the invasion end (boss zones and scheduled events)
}

void CDragonEvent::ClearMonsters()
{
    // TODO(build): the removal of the dragons (boss zones and scheduled events)
}

bool CDragonEvent::IsRunningOnMap(int /*map*/) const
{
    // TODO(build): CDragonEvent::IsRunningOnMap comes with the boss zones and scheduled events.
    return false;
}
