#include "world/events/world/kundun_event.h"

void CKundunEvent::SetKundunRegenTime()
{
    // TODO(build): CKundunEvent::SetKundunRegenTime comes with the boss zones and scheduled events.
}
