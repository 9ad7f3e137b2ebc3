#include "world/social/new_pvp.h"

void CNewPVP::CancelRequest(int /*requester*/, int /*target*/, int /*notify*/)
{
    // TODO(build): CNewPVP::CancelRequest comes with the duels of the social systems and chat.
}

int CNewPVP::LeaveDuel(int /*index*/)
{
    // TODO(build): CNewPVP::LeaveDuel comes with the duels of the social systems and chat.
    return 0;
}

int CNewPVP::FindChannelByName(const char* /*name*/) const
{
    // TODO(build): the duel channels come with the duels of the social systems and chat.
    return -1;
}

void CNewPVP::CancelOnExit(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CNewPVP::CancelOnExit comes with the duels of the social systems and chat.
}
