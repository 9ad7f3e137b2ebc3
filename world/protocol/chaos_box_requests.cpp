#include "world/protocol/chaos_box_requests.h"

void CGChaosMixRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): combination box requests (client protocol); the frame is dropped until then.
}

void CGChaosBoxCloseRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): combination box requests (client protocol); the frame is dropped until then.
}
