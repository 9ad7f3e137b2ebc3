#include "world/events/world/xmas_attack_event.h"

void CXMasAttackEvent::Init()
{
    // TODO(build): the Christmas attack invasion's start state comes with the boss zones and scheduled events.
}

void CXMasAttackEvent::StartByTable()
{
    // TODO(build): the herd invasion's start from the dated event table comes with the herd invasions (issue 67).
}
