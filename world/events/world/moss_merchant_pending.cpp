#include "world/events/world/moss_merchant.h"

void CMossMerchant::BuyGambleItem(int /*index*/, uint8_t /*group*/)
{
    // TODO(build): the gamble purchase comes with the Moss merchant of the boss zones and scheduled events.
}
