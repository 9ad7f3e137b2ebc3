#include "world/protocol/character_messages.h"

void GCGuildWarScoreSend(int /*index*/)
{
    // TODO(build): GCGuildWarScoreSend comes with the client protocol's guild war messages.
}

void GCGuildWarEndSend(int /*index*/, uint8_t /*result*/, const char* /*enemyGuildName*/)
{
    // TODO(build): GCGuildWarEndSend comes with the client protocol's guild war messages.
}
