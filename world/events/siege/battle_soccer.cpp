#include "world/events/siege/battle_soccer.h"

void CreateBattleSoccerGround()
{
    // TODO(build): CreateBattleSoccerGround comes with the castle siege and faction wars.
}

void DeleteBattleSoccerGround()
{
    // TODO(build): DeleteBattleSoccerGround comes with the castle siege and faction wars.
}
