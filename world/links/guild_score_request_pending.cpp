#include "world/links/guild_score_request.h"

void GDReqSaveGuildScore(const char* /*guildName*/, int32_t /*score*/)
{
    // TODO(build): GDReqSaveGuildScore comes with the guild requests of the service links.
}
