#include "world/protocol/matching_requests.h"

void CGGuildMatchingRegisterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGGuildMatchingDeleteRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGGuildMatchingApplyRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGGuildMatchingAcceptRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGGuildMatchingWaitListRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGGuildMatchingCancelRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGPartyMatchingRegisterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGPartyMatchingListRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGPartyMatchingApplyRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}

void CGPartyMatchingRelayRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild and party matching requests (client protocol); the frame is dropped until then.
}
