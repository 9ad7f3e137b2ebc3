#include "world/protocol/arca_battle_requests.h"

void CGArcaTicketEnterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): arca battle requests (client protocol); the frame is dropped until then.
}

void CGArcaGuildJoinRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): arca battle requests (client protocol); the frame is dropped until then.
}

void CGArcaMemberJoinRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): arca battle requests (client protocol); the frame is dropped until then.
}

void CGArcaEnterRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): arca battle requests (client protocol); the frame is dropped until then.
}

void CGArcaBootyMixOpenRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): arca battle requests (client protocol); the frame is dropped until then.
}

void CGArcaMarkCountRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): arca battle requests (client protocol); the frame is dropped until then.
}
