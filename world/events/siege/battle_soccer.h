#pragma once
// The ball game of the guild wars on the ground of map 6 (its record: world/objects/battle_ground.h): a match's
// start, the goal test of the ball monster (class 200), the random start cell of its players and the test that
// keeps outsiders off it.
#include "world/data/moments.h"
#include "world/objects/battle_ground.h"

#include <cstdint>

struct OBJECT_DATA;
struct GUILD_DATA;

// The ball's goal rules on ground 0.
class CBattleSoccer
{
public:
    // The goal rectangle of ground 0 that holds the ball: 0 goal 1, 1 goal 2, -1 none.
    static int BallGoalSide(const OBJECT_DATA* ball);
    // A ball in goal 2 scores for team 1, one in goal 1 for team 2; 0 when the scoring guild is none.
    static int ScoreGoal(int ground, int goal2);
};

// The ball-game start of a guild war: the ball back to its spawn, the match started and the two guilds put on
// the ground (team 1, team 2); false when the ground is taken.
bool StartBattleSoccerMatch(GUILD_DATA* team1, GUILD_DATA* team2);
void GetBattleGroundRandomPosition(int ground, int16_t& x, int16_t& y);
// the first ground in use whose field or goals hold the object's cell, -1 none
int GetBattleGroundIndex(const OBJECT_DATA* obj);

// A dead player of a guild war's soccer match respawns on his match's ground.
std::optional<DueBackClaim> BattleSoccerOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

// A user on the soccer ground who plays no match there is sent to the town (a hidden game master stays).
void BattleSoccerOnUserSecond(OBJECT_DATA& obj, int index);
