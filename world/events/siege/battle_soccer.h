#pragma once
// The battle-soccer ground of map 6: its rectangles, its match state and the two guilds on it, the goal test of
// the ball monster (class 200), the random start cell of its players and the test that keeps outsiders off it.
#include "world/data/moments.h"

#include <cstdint>

struct OBJECT_DATA;
struct GUILD_DATA;

struct BattleRect
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class CBattleGround
{
public:
    virtual ~CBattleGround() = default;

    char Team1Name[11] = {};
    char Team2Name[11] = {};
    int32_t Team1Score = 0;
    int32_t Team2Score = 0;
    BattleRect Field{54, 141, 70, 180};
    int32_t InUse = 1;
    int32_t State = 0;
    int32_t Map = 6;
    uint32_t TimeLimit = 0;
    uint64_t StartTick = 0;
    GUILD_DATA* Team1Guild = nullptr;
    GUILD_DATA* Team2Guild = nullptr;

    // the ground's display of a team's score (team 0 or 1)
    static void SetTeamScore(int ground, int team, int score);
};

class CBattleSoccer : public CBattleGround
{
public:
    uint8_t BallTouched = 0;
    int32_t Ball = -1;
    BattleRect Goal1{60, 139, 64, 140};
    BattleRect Goal2{60, 181, 64, 182};

    // The goal rectangle of ground 0 that holds the ball: 0 goal 1, 1 goal 2, -1 none.
    static int BallGoalSide(const OBJECT_DATA* ball);
    // A ball in goal 2 scores for team 1, one in goal 1 for team 2; 0 when the scoring guild is none.
    static int ScoreGoal(int ground, int goal2);
};

void CreateBattleSoccerGround();
// at shutdown
void DeleteBattleSoccerGround();
// ground 0, null before its creation
CBattleSoccer* BattleSoccerGround();
// the ground's state, 0 while no match runs
int BattleSoccerGroundState();
// the ball has been touched: the match of the ball-game war runs
int BattleSoccerBallTouched();
// 1 starts a match, any other state frees the ground
void SetBattleGroundState(int ground, int state);
// The ball-game start of a guild war: the ball back to its spawn, the match started and the two guilds put on
// the ground (team 1, team 2); false when the ground is taken.
bool StartBattleSoccerMatch(GUILD_DATA* team1, GUILD_DATA* team2);
// the object of class 200 is the ball
void SetBattleSoccerBall(int index);
void GetBattleGroundRandomPosition(int ground, int16_t& x, int16_t& y);
// the first ground in use whose field or goals hold the object's cell, -1 none
int GetBattleGroundIndex(const OBJECT_DATA* obj);

// A dead player of a guild war's soccer match respawns on his match's ground.
std::optional<DueBackClaim> BattleSoccerOnRespawnPlace(OBJECT_DATA& obj, int deathMap);
