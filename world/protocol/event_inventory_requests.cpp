#include "world/protocol/event_inventory_requests.h"

void CGEventItemGetRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): the event inventory (client protocol); the frame is dropped until then.
}

void CGEventItemDropRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): the event inventory (client protocol); the frame is dropped until then.
}

void CGEventInventoryTimeRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): the event inventory (client protocol); the frame is dropped until then.
}

void CGBoxOpenRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): the event inventory (client protocol); the frame is dropped until then.
}
