#include "world/protocol/combat_senders.h"

void GCObjectDieSend(OBJECT_DATA* /*lpObj*/, int /*index*/, int /*skill*/, int /*killer*/)
{
    // TODO(build): GCObjectDieSend (C1 09 17) comes with the client protocol.
}
