#include "world/objects/battle_ground.h"

#include "platform/ticks.h"

#include <cstring>
#include <memory>

namespace
{
constexpr uint32_t kMatchTime = 600000;

std::unique_ptr<BattleSoccerGroundRecord> g_Ground;
} // namespace

void CreateBattleSoccerGround()
{
    g_Ground = std::make_unique<BattleSoccerGroundRecord>();
}

void DeleteBattleSoccerGround()
{
    g_Ground.reset();
}

BattleSoccerGroundRecord* BattleSoccerGround()
{
    return g_Ground.get();
}

int BattleSoccerGroundState()
{
    return g_Ground != nullptr ? g_Ground->State : 0;
}

int BattleSoccerBallTouched()
{
    return g_Ground != nullptr ? g_Ground->BallTouched : 0;
}

void SetBattleGroundTeamName(char (&to)[11], const char* from)
{
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from, sizeof to - 1);
}

void SetBattleGroundState(int ground, int state)
{
    if (ground != 0 || g_Ground == nullptr)
        return;
    BattleSoccerGroundRecord& g = *g_Ground;
    if (state == 1)
    {
        g.State = 1;
        g.Team1Score = g.Team2Score = 0;
        g.TimeLimit = kMatchTime;
        g.StartTick = GetTickCount64();
        return;
    }
    g.State = 0;
    SetBattleGroundTeamName(g.Team1Name, "none");
    SetBattleGroundTeamName(g.Team2Name, "none");
    g.Team1Guild = g.Team2Guild = nullptr;
}

void SetBattleSoccerBall(int index)
{
    if (g_Ground != nullptr)
        g_Ground->Ball = index;
}

void CBattleGround::SetTeamScore(int ground, int team, int score)
{
    if (ground != 0 || g_Ground == nullptr)
        return;
    (team == 0 ? g_Ground->Team1Score : g_Ground->Team2Score) = score;
}
