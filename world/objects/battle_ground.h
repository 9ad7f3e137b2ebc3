#pragma once
// The ground of the guild wars' ball game on map 6: its rectangles, its match state, the two guilds on it and
// the ball monster (class 200). The guild war ends its match, shows its score and marks the ball touched; the
// ball-game event (world/events/siege/battle_soccer.h) starts matches and keeps the ball's goal rules.
#include <cstdint>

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

// Ground 0 with its ball and goals.
class BattleSoccerGroundRecord : public CBattleGround
{
public:
    uint8_t BallTouched = 0;
    int32_t Ball = -1;
    BattleRect Goal1{60, 139, 64, 140};
    BattleRect Goal2{60, 181, 64, 182};
};

void CreateBattleSoccerGround();
// at shutdown
void DeleteBattleSoccerGround();
// ground 0, null before its creation
BattleSoccerGroundRecord* BattleSoccerGround();
// the ground's state, 0 while no match runs
int BattleSoccerGroundState();
// the ball has been touched: the match of the ball-game war runs
int BattleSoccerBallTouched();
// 1 starts a match, any other state frees the ground
void SetBattleGroundState(int ground, int state);
// a team's name on the ground, cut to its ten characters
void SetBattleGroundTeamName(char (&to)[11], const char* from);
// the object of class 200 is the ball
void SetBattleSoccerBall(int index);
