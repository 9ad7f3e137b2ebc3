#include "world/protocol/guild_union_requests.h"

void CGGuildViewportInfoRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}

void CGGuildMemberStatusRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}

void CGGuildTypeChangeRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}

void CGUnionRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}

void CGUnionAnswerRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}

void CGUnionListRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}

void CGUnionKickRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): guild info and unions (client protocol); the frame is dropped until then.
}
