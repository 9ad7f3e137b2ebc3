#include "world/events/world/moss_merchant.h"

void CMossMerchant::SyncStartTime()
{
    // TODO(build): the next start of the moss merchant comes with the boss zones and scheduled events.
}
