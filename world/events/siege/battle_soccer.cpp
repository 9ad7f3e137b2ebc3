#include "world/events/siege/battle_soccer.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_state.h"
#include "world/objects/object_table.h"
#include "world/objects/place_field.h"
#include "world/objects/user_data.h"
#include "world/social/guild_class.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr uint32_t kMatchTime = 600000;
constexpr int kGoalPoints = 20;
constexpr uint8_t kBallGameWar = 1;

std::unique_ptr<CBattleSoccer> g_Ground;

void Name(char (&to)[11], const char* from)
{
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from, sizeof to - 1);
}

void StartMatch(CBattleSoccer& g)
{
    g.State = 1;
    g.Team1Score = g.Team2Score = 0;
    g.TimeLimit = kMatchTime;
    g.StartTick = GetTickCount64();
}
} // namespace

void CreateBattleSoccerGround()
{
    g_Ground = std::make_unique<CBattleSoccer>();
}

void DeleteBattleSoccerGround()
{
    g_Ground.reset();
}

CBattleSoccer* BattleSoccerGround()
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

void SetBattleGroundState(int ground, int state)
{
    if (ground != 0 || g_Ground == nullptr)
        return;
    CBattleSoccer& g = *g_Ground;
    if (state == 1)
    {
        StartMatch(g);
        return;
    }
    g.State = 0;
    Name(g.Team1Name, "none");
    Name(g.Team2Name, "none");
    g.Team1Guild = g.Team2Guild = nullptr;
}

bool StartBattleSoccerMatch(GUILD_DATA* team1, GUILD_DATA* team2)
{
    if (g_Ground == nullptr || g_Ground->State != 0 || team1 == nullptr || team2 == nullptr)
        return false;
    CBattleSoccer& g = *g_Ground;
    if (gObjIndexInRange(g.Ball))
        gObjMonsterRespawn(g.Ball);
    g.BallTouched = 0;
    StartMatch(g);
    g.Team1Guild = team1;
    g.Team2Guild = team2;
    Name(g.Team1Name, team1->Name);
    Name(g.Team2Name, team2->Name);
    team1->BattleGroundIndex = team2->BattleGroundIndex = 0;
    return true;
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

void GetBattleGroundRandomPosition(int ground, int16_t& x, int16_t& y)
{
    if (ground != 0 || g_Ground == nullptr)
        return;
    const BattleRect& f = g_Ground->Field;
    x = static_cast<int16_t>(platform::rand() % std::max(f.x2 - f.x1, 1) + f.x1);
    y = static_cast<int16_t>(platform::rand() % std::max(f.y2 - f.y1, 1) + f.y1);
}

int GetBattleGroundIndex(const OBJECT_DATA* obj)
{
    if (obj == nullptr || g_Ground == nullptr || g_Ground->InUse == 0)
        return -1;
    const CBattleSoccer& g = *g_Ground;
    const bool inside = g.Field.Holds(obj->X, obj->Y) || g.Goal1.Holds(obj->X, obj->Y) || g.Goal2.Holds(obj->X, obj->Y);
    return inside ? 0 : -1;
}

int CBattleSoccer::BallGoalSide(const OBJECT_DATA* ball)
{
    if (ball == nullptr || g_Ground == nullptr || g_Ground->InUse == 0)
        return -1;
    if (g_Ground->Goal1.Holds(ball->X, ball->Y))
        return 0;
    if (g_Ground->Goal2.Holds(ball->X, ball->Y))
        return 1;
    return -1;
}

int CBattleSoccer::ScoreGoal(int ground, int goal2)
{
    if (ground != 0 || g_Ground == nullptr)
        return 0;
    CBattleSoccer& g = *g_Ground;
    GUILD_DATA* scorer = goal2 != 0 ? g.Team1Guild : g.Team2Guild;
    GUILD_DATA* other = goal2 != 0 ? g.Team2Guild : g.Team1Guild;
    if (scorer == nullptr)
        return 0;
    if (gObjAddGuildWarScore(scorer, other, kGoalPoints) == 1 && scorer->WarType == kBallGameWar)
    {
        gObjNotifyGuildWarOver(scorer, other, 1, 0);
        SetBattleGroundState(scorer->BattleGroundIndex, 0);
        gObjResetGuildWarPair(scorer, other);
    }
    return 1;
}

std::optional<DueBackClaim> BattleSoccerOnRespawnPlace(OBJECT_DATA& obj, int /*deathMap*/)
{
    if (obj.KillerType != KILLER_TYPE_GUILD_WAR)
        return std::nullopt;
    const GUILD_DATA* guild = obj.lpUserData != nullptr ? obj.lpUserData->lpGuild : nullptr;
    if (guild == nullptr || guild->WarType != 1 || guild->WarState == 0)
        return std::nullopt;
    FillPlacePair(obj.X, obj.Y, [&](int16_t& x, int16_t& y) {
        return GetBattleGroundRandomPosition(guild->BattleGroundIndex, x, y);
    });
    return DueBackClaim::Taken;
}
