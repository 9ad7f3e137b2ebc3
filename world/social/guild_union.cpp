#include "world/social/guild_union.h"

TUnion UnionManager;

int TUnion::DelAllUnion()
{
    // TODO(build): TUnion::DelAllUnion comes with the social systems and chat.
    return 0;
}
