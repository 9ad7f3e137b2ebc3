// The client messages of the event inventory, the combination box and the party that the
// item moves, pick-up and creation send before their parts are built.
#include "world/protocol/chaos_box_requests.h"
#include "world/protocol/event_inventory_requests.h"
#include "world/protocol/pet_window_requests.h"
#include "world/protocol/trade.h"
#include "world/protocol/warehouse_requests.h"

void GCPartyItemInfoSend(int /*index*/, const CItem& /*item*/)
{
    // TODO(build): C1 10 47 comes with the pets, riding and charms messages (client protocol).
}

