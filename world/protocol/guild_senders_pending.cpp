#include "world/protocol/guild_senders.h"

void GCGuildViewportInfoSend(int /*index*/, const char* /*guildName*/, int /*flag*/)
{
    // TODO(build): C2 65 to the user and his viewers comes with the guild client messages (issue 48).
}

void GCGuildViewportDeleteSend(int /*index*/)
{
    // TODO(build): C1 5D to the user and his viewers comes with the guild client messages (issue 48).
}
