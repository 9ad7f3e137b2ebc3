#include "world/protocol/dsf_requests.h"

void CGReqAcceptEnterDSF(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square final requests (client protocol); the frame is dropped until then.
}

void CGReqDSFGoFinalParty(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): devil square final requests (client protocol); the frame is dropped until then.
}
