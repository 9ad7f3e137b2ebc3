#include "world/protocol/companion_inventory_requests.h"

void CGPexiItemGetRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): the companion inventory (client protocol); the frame is dropped until then.
}

void CGPexiSellRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): the companion inventory (client protocol); the frame is dropped until then.
}
