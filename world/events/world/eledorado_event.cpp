#include "world/events/world/eledorado_event.h"

CEledoradoEvent gEledoradoEvent;

void CEledoradoEvent::LoadData()
{
    // TODO(build): CEledoradoEvent::LoadData comes with the boss zones and scheduled events.
}

void CEledoradoEvent::SendGoldDerconMapState(int /*map*/)
{
    // TODO(build): CEledoradoEvent::SendGoldDerconMapState comes with the boss zones and scheduled events.
}
