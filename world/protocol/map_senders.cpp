#include "world/protocol/map_senders.h"

void GCTeleportSend(int /*index*/, int /*gate*/, int /*map*/, int /*x*/, int /*y*/, int /*dir*/)
{
    // TODO(build): GCTeleportSend (C3 0B 1C) comes with the client protocol.
}
