#include "world/events/world/moss_merchant.h"

void CMossMerchant::BuyGambleItem(int /*index*/, uint8_t /*group*/)
{
    // TODO(build): the gamble purchase comes with the Moss merchant of the boss zones and scheduled events.
}

void CMossMerchant::SyncStartTime()
{
    // TODO(build): the next start of the moss merchant comes with the boss zones and scheduled events.
}
