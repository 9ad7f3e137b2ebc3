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

void CBattleGround::SetTeamScore(int /*ground*/, int /*team*/, int /*score*/)
{
    // TODO(build): the soccer ground's display comes with the battle soccer (castle siege and faction wars).
}

void CBattleGround::Reset(int /*ground*/)
{
    // TODO(build): the soccer ground's reset comes with the battle soccer (castle siege and faction wars).
}

int BattleSoccerGroundState()
{
    // TODO(build): the battle-soccer ground state comes with the castle siege and faction wars.
    return 0;
}
