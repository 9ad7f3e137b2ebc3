#include "world/events/world/attack_event.h"

bool CAttackEvent::IsEventMonster(int /*index*/) const
{
    // TODO(build): the monsters of the monster attack event come with the boss zones and scheduled events.
    return false;
}

int CAttackEvent::GetMoveDistance(int /*index*/) const
{
    // TODO(build): the roaming distance of the monster attack event comes with the boss zones and scheduled events.
    return 0;
}
