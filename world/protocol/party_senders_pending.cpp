#include "world/protocol/party_senders.h"

void GCPartyListSendAllMembers(int /*partyNumber*/)
{
    // TODO(build): GCPartyListSendAllMembers comes with the client protocol's party messages.
}
