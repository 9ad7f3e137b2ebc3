#include "world/protocol/movement_requests.h"

void CGPositionSetRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): walking, position and teleport requests (client protocol); the frame is dropped until then.
}

void CGTeleportRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): walking, position and teleport requests (client protocol); the frame is dropped until then.
}

void CGTargetTeleportRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): walking, position and teleport requests (client protocol); the frame is dropped until then.
}

void CGMoveCommandRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): walking, position and teleport requests (client protocol); the frame is dropped until then.
}

void CGPathMoveRecv(const uint8_t* /*packet*/, int /*length*/, int /*index*/)
{
    // TODO(build): walking, position and teleport requests (client protocol); the frame is dropped until then.
}
