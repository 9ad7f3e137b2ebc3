#include "world/events/siege/battle_soccer.h"

int BattleSoccerGroundState()
{
    // TODO(build): the battle-soccer ground state comes with the castle siege and faction wars.
    return 0;
}
