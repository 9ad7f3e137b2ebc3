#include "world/protocol/guild_requests.h"

void CGGuildRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild requests (client protocol); the frame is dropped until then.
}

void CGGuildRequestResultRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild requests (client protocol); the frame is dropped until then.
}

void CGGuildLeaveRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild requests (client protocol); the frame is dropped until then.
}

void CGGuildMasterAnswerRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild requests (client protocol); the frame is dropped until then.
}

void CGGuildCreateRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild requests (client protocol); the frame is dropped until then.
}

void GCGuildMemberListSend(int /*index*/)
{
    // TODO(build): guild requests (client protocol); the frame is dropped until then.
}
