#include "world/events/world/cupons.h"

void CCupons::SyncStartTime()
{
    // TODO(build): the next start of the coupon event comes with the boss zones and scheduled events.
}
