#pragma once
// The battle-soccer ground.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.

void CreateBattleSoccerGround();
// at shutdown
void DeleteBattleSoccerGround();
// the ground's state, 0 while no match runs
int BattleSoccerGroundState();

struct OBJECT_DATA;

class CBattleGround
{
public:
    // the soccer ground whose rectangles hold the object's cell, or -1
    static int FindGroundAtCell(OBJECT_DATA* obj);
    // The ball (class 200): the side of the goal of ground 0 it stands in while that ground plays, -1 none;
    // and the report of a goal.
    static int BallGoalSide(const OBJECT_DATA* ball);
    static void ReportGoal(int side);
    // the ground's display of a team's score (team 0 or 1)
    static void SetTeamScore(int ground, int team, int score);
    // the ground is free again after its match
    static void Reset(int ground);
};
