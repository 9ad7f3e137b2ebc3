#include "world/events/world/xmas_attack_event.h"

void CXMasAttackEvent::Init()
{
    // TODO(build): CXMasAttackEvent::Init (the Christmas attack invasion's start state) comes with the boss zones and scheduled events.
}
