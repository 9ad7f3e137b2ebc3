#include "world/protocol/chaos_castle_survival_requests.h"

void CGReqCCF_EnterCheck(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): chaos castle survival requests (client protocol); the frame is dropped until then.
}

void CGReq_CCF_Ranking(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): chaos castle survival requests (client protocol); the frame is dropped until then.
}
