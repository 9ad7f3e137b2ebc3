#include "world/events/world/xmas_attack_event.h"

void CXMasAttackEvent::Init()
{
    // TODO(build): the Christmas attack invasion's start state comes with the boss zones and scheduled events.
}
