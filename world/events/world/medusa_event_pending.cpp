#include "world/events/world/medusa_event.h"

void CMedusaEvent::SetMedusaRegenTime()
{
    // TODO(build): CMedusaEvent::SetMedusaRegenTime comes with the boss zones and scheduled events.
}
