#include "world/protocol/companion_inventory_requests.h"
#include "world/protocol/event_inventory_requests.h"

void GCPexiInventoryItemOneSend(int /*index*/, int /*position*/)
{
    // TODO(build): the companion slot message comes with the companion inventory messages (client protocol).
}

void GCEventInventoryItemOneSend(int /*index*/, int /*position*/)
{
    // TODO(build): the event slot message comes with the event inventory messages (client protocol).
}

void GCEventInventoryListSend(int /*index*/)
{
    // TODO(build): the event inventory list comes with the event inventory messages (client protocol).
}
