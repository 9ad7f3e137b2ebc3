#include "world/events/siege/battle_soccer.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/place_field.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

#include <algorithm>

namespace
{
constexpr int kGoalPoints = 20;
constexpr uint8_t kBallGameWar = 1;
} // namespace

bool StartBattleSoccerMatch(GUILD_DATA* team1, GUILD_DATA* team2)
{
    BattleSoccerGroundRecord* ground = BattleSoccerGround();
    if (ground == nullptr || ground->State != 0 || team1 == nullptr || team2 == nullptr)
        return false;
    BattleSoccerGroundRecord& g = *ground;
    if (gObjIndexInRange(g.Ball))
        gObjMonsterRespawn(g.Ball);
    g.BallTouched = 0;
    SetBattleGroundState(0, 1);
    g.Team1Guild = team1;
    g.Team2Guild = team2;
    SetBattleGroundTeamName(g.Team1Name, team1->Name);
    SetBattleGroundTeamName(g.Team2Name, team2->Name);
    team1->BattleGroundIndex = team2->BattleGroundIndex = 0;
    return true;
}

void GetBattleGroundRandomPosition(int ground, int16_t& x, int16_t& y)
{
    if (ground != 0 || BattleSoccerGround() == nullptr)
        return;
    const BattleRect& f = BattleSoccerGround()->Field;
    x = static_cast<int16_t>(platform::rand() % std::max(f.x2 - f.x1, 1) + f.x1);
    y = static_cast<int16_t>(platform::rand() % std::max(f.y2 - f.y1, 1) + f.y1);
}

int GetBattleGroundIndex(const OBJECT_DATA* obj)
{
    const BattleSoccerGroundRecord* ground = BattleSoccerGround();
    if (obj == nullptr || ground == nullptr || ground->InUse == 0)
        return -1;
    const BattleSoccerGroundRecord& g = *ground;
    const bool inside = g.Field.Holds(obj->X, obj->Y) || g.Goal1.Holds(obj->X, obj->Y) || g.Goal2.Holds(obj->X, obj->Y);
    return inside ? 0 : -1;
}

int CBattleSoccer::BallGoalSide(const OBJECT_DATA* ball)
{
    const BattleSoccerGroundRecord* ground = BattleSoccerGround();
    if (ball == nullptr || ground == nullptr || ground->InUse == 0)
        return -1;
    if (ground->Goal1.Holds(ball->X, ball->Y))
        return 0;
    if (ground->Goal2.Holds(ball->X, ball->Y))
        return 1;
    return -1;
}

int CBattleSoccer::ScoreGoal(int ground, int goal2)
{
    if (ground != 0 || BattleSoccerGround() == nullptr)
        return 0;
    BattleSoccerGroundRecord& g = *BattleSoccerGround();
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

void BattleSoccerOnUserSecond(OBJECT_DATA& obj, int index)
{
    if ((obj.Authority & 2) != 0 || obj.MapNumber != 6)
        return;
    // the user's guild is at war, and the war is a soccer match
    const GUILD_DATA* guild = obj.lpUserData != nullptr ? obj.lpUserData->lpGuild : nullptr;
    const bool playsMatch = guild != nullptr && guild->WarState != 0 && guild->WarType == 1;
    if (!playsMatch && GetBattleGroundIndex(&obj) >= 0)
        gObjMoveGate(index, 17);
}
