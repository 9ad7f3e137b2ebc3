#include "world/social/new_pvp.h"

bool CNewPVP::GetDuelRoomRect(int /*index*/, int& /*left*/, int& /*top*/, int& /*right*/, int& /*bottom*/) const
{
    // TODO(build): the duel rooms come with the social systems and chat.
    return false;
}
