#include "world/protocol/life_mana_senders.h"

void GCReFillSend(int /*index*/, int /*life*/, uint8_t /*position*/, uint8_t /*flag*/, int /*shield*/)
{
    // TODO(build): GCReFillSend (C1 14 26) comes with the client protocol.
}

void GCManaSend(int /*index*/, int /*mana*/, uint8_t /*position*/, uint8_t /*flag*/, int /*bp*/)
{
    // TODO(build): GCManaSend (C1 0C 27) comes with the client protocol.
}
