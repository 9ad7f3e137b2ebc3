#include "world/events/world/ring_attack_event.h"

CRingAttackEvent g_RingAttackEvent;

void CRingAttackEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CRingAttackEvent::LoadData comes with the boss zones and scheduled events.
}
