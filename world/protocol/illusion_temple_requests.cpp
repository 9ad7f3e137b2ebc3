#include "world/protocol/illusion_temple_requests.h"

void CGMatchingCancelNoticeRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): illusion temple requests (client protocol); the frame is dropped until then.
}

void CGIllusionSkillRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): illusion temple requests (client protocol); the frame is dropped until then.
}

void CGIllusionRewardBoxRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): illusion temple requests (client protocol); the frame is dropped until then.
}

void CGIllusionRelicActionRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): illusion temple requests (client protocol); the frame is dropped until then.
}

void CG_Req_Enter_ITR(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): illusion temple requests (client protocol); the frame is dropped until then.
}

void CGReqAcceptEnterITR(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): illusion temple requests (client protocol); the frame is dropped until then.
}
