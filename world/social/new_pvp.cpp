#include "world/social/new_pvp.h"

CNewPVP g_NewPVP;

void CNewPVP::LoadSettings()
{
    // TODO(build): CNewPVP::LoadSettings comes with the social systems and chat.
}
