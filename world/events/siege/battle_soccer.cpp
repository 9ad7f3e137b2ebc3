#include "world/events/siege/battle_soccer.h"

void CreateBattleSoccerGround()
{
    // TODO(build): CreateBattleSoccerGround comes with the castle siege and faction wars.
}

void DeleteBattleSoccerGround()
{
    // TODO(build): DeleteBattleSoccerGround comes with the castle siege and faction wars.
}

int CBattleGround::FindGroundAtCell(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CBattleGround::FindGroundAtCell comes with the castle siege and faction wars.
    return -1;
}
