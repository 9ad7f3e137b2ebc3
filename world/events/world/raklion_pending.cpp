#include "world/events/world/raklion.h"

void CRaklionBattleUserMng::AddUser(int /*index*/)
{
    // TODO(build): CRaklionBattleUserMng::AddUser comes with the Raklion zone of the boss zones.
}
