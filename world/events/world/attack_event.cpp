#include "world/events/world/attack_event.h"

std::unique_ptr<CAttackEvent> AttackEvent;

void CAttackEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CAttackEvent::LoadData comes with the boss zones and scheduled events.
}
