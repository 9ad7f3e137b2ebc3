#include "world/events/siege/battle_soccer.h"

int CBattleGround::BallGoalSide(const OBJECT_DATA* /*ball*/)
{
    // TODO(build): the soccer goals come with the castle siege and faction wars.
    return -1;
}

void CBattleGround::ReportGoal(int /*side*/)
{
    // TODO(build): the goal report comes with the castle siege and faction wars.
}
