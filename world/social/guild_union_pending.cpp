#include "world/social/guild_union.h"

int TUnion::GetGuildRelation(int32_t /*unionNumber*/, int32_t /*guildNumber*/)
{
    // TODO(build): the union relations come with the unions of the social systems and chat.
    return 0;
}

bool TUnion::GetUnionName(int32_t /*masterNumber*/, char (&/*name*/)[8])
{
    // TODO(build): the union records come with the unions of the social systems and chat.
    return false;
}
