#include "world/events/world/bonus_event.h"

CBonusEvent g_BonusEvent;

void CBonusEvent::LoadData(const std::string& /*path*/)
{
    // TODO(build): CBonusEvent::LoadData comes with the boss zones and scheduled events.
}
