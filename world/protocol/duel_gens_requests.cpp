#include "world/protocol/duel_gens_requests.h"

void CGDuelAnswerRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): duel and gens requests (client protocol); the frame is dropped until then.
}

void CGGensJoinRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): duel and gens requests (client protocol); the frame is dropped until then.
}

void CGGensLeaveRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): duel and gens requests (client protocol); the frame is dropped until then.
}

int CGDuelRequestRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): duel and gens requests (client protocol); nothing is answered until then.
    return 0;
}
