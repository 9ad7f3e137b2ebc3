#include "world/social/new_pvp.h"

CNewPVP g_NewPVP;

void CNewPVP::LoadSettings()
{
    // TODO(build): CNewPVP::LoadSettings comes with the social systems and chat.
}

void CNewPVP::Run()
{
    // TODO(build): CNewPVP::Run comes with the social systems and chat.
}

bool CNewPVP::GetDuelRoomRect(int /*index*/, int& /*left*/, int& /*top*/, int& /*right*/, int& /*bottom*/) const
{
    // TODO(build): the duel rooms come with the social systems and chat.
    return false;
}

void CNewPVP::ChannelChatSend(int /*index*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the duel channels come with the social systems and chat.
}
