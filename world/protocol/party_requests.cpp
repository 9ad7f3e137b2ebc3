#include "world/protocol/party_requests.h"

void CGPartyRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): party requests (client protocol); the frame is dropped until then.
}

void CGPartyRequestResultRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): party requests (client protocol); the frame is dropped until then.
}

void GCPartyListSend(int /*index*/)
{
    // TODO(build): party requests (client protocol); the frame is dropped until then.
}

void CGPartyLeaveRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/, bool /*byRequest*/)
{
    // TODO(build): party requests (client protocol); the frame is dropped until then.
}
