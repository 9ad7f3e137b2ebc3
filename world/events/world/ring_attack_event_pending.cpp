#include "world/events/world/ring_attack_event.h"

void CRingAttackEvent::Init()
{
    // TODO(build): the ring attack invasion's start state comes with the boss zones and scheduled events.
}

void CRingAttackEvent::StartByTable()
{
    // TODO(build): the herd invasion's start from the dated event table comes with the herd invasions (issue 67).
}
