#include "world/protocol/party_senders.h"

void GCPartyMemberPosSend(int /*index*/)
{
    // TODO(build): GCPartyMemberPosSend comes with the client protocol.
}
