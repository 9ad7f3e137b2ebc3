#include "world/protocol/guild_war.h"

void GuildWarRequest(const char* /*guildName*/, int /*userIndex*/, int /*warType*/)
{
    // TODO(build): the guild war declaration comes with the guild registry of the social systems and chat.
}
