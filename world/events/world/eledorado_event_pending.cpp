#include "world/events/world/eledorado_event.h"

bool CEledoradoEvent::IsEventMonster(int /*index*/) const
{
    // TODO(build): the monsters of the golden invasion come with the boss zones and scheduled events.
    return false;
}

int CEledoradoEvent::GetMoveDistance(int /*index*/) const
{
    // TODO(build): the roaming distance of the golden invasion comes with the boss zones and scheduled events.
    return 0;
}
