// Client-protocol operations that the death penalties and player kills call; they come with the client
// protocol's item drop and party messages.
#include "world/protocol/item_pick_drop.h"
#include "world/protocol/party_senders.h"

int CGItemDropRequest(const uint8_t* /*packet*/, int /*length*/, int /*index*/, int /*forced*/)
{
    // TODO(build): the forced item drop comes with the client protocol's item pick-up and drop.
    return 0;
}

void GCPartyListSendAllMembers(int /*partyNumber*/)
{
    // TODO(build): GCPartyListSendAllMembers comes with the client protocol's party messages.
}
