#include "world/social/new_pvp.h"

bool CNewPVP::IsVulcanusNoDropUser(int /*index*/) const
{
    // TODO(build): CNewPVP::IsVulcanusNoDropUser comes with the duels of the social systems and chat.
    return false;
}
