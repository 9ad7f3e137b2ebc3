#include "world/protocol/pentagram_split_requests.h"

void CGItemDecompositionRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pentagram, decomposition and stack split requests (client protocol); the frame is dropped until
    // then.
}

void CGItemSplitRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pentagram, decomposition and stack split requests (client protocol); the frame is dropped until
    // then.
}
