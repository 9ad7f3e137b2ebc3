#include "world/events/world/dragon_event.h"

bool CDragonEvent::IsEventMonster(int /*index*/) const
{
    // TODO(build): the monsters of the red-dragon invasion come with the boss zones and scheduled events.
    return false;
}

int CDragonEvent::GetMoveDistance(int /*index*/) const
{
    // TODO(build): the roaming distance of the red-dragon invasion comes with the boss zones and scheduled events.
    return 0;
}
