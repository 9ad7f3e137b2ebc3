#include "world/events/world/xmas_attack_event.h"

CXMasAttackEvent g_XMasAttackEvent;

void CXMasAttackEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CXMasAttackEvent::LoadData comes with the boss zones and scheduled events.
}
