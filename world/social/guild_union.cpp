#include "world/social/guild_union.h"

TUnion UnionManager;

int TUnion::DelAllUnion()
{
    // TODO(build): TUnion::DelAllUnion comes with the social systems and chat.
    return 0;
}

int TUnion::DelUnion(int32_t /*masterNumber*/)
{
    // TODO(build): the union records (social systems and chat)
    return -1;
}

void TUnion::AddUnion(int32_t /*masterNumber*/, const char* /*name*/)
{
    // TODO(build): the union records (social systems and chat)
}

void TUnion::SetUnionMemberList(int32_t /*masterNumber*/, int /*count*/, const int32_t* /*list*/)
{
    // TODO(build): the union records (social systems and chat)
}

void TUnion::SetRivalList(int32_t /*masterNumber*/, int /*count*/, const int32_t* /*list*/)
{
    // TODO(build): the union records (social systems and chat)
}

int TUnion::GetGuildUnionMemberList(int32_t /*unionNumber*/, int& count, int32_t* /*list*/)
{
    // TODO(build): the union records (social systems and chat)
    count = 0;
    return 0;
}
