#include "world/social/new_pvp.h"

int CNewPVP::FindChannelByName(const char* /*name*/) const
{
    // TODO(build): the duel channels come with the social systems and chat.
    return -1;
}
