#include "world/protocol/pentagram_split_requests.h"

void CGPentagramJewelOutRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pentagram, decomposition and stack split requests (client protocol); the frame is dropped until
    // then.
}

void CGPentagramRefineRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pentagram, decomposition and stack split requests (client protocol); the frame is dropped until
    // then.
}

void CGPentagramJewelUpgradeRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): pentagram, decomposition and stack split requests (client protocol); the frame is dropped until
    // then.
}
