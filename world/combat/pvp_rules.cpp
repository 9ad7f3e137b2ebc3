// Whether one user may attack another: the rules of the player-versus-player check, in their order.
#include "world/combat/obj_base_attack.h"

#include "world/combat/attack_common.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/objects/map_attribute.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

using namespace attack;

namespace
{
constexpr int kUnionRival = 2;
constexpr int kSiegeMap = 30;
constexpr int kSiegeBattleState = 7;
constexpr int kDuelArenaMap = 6;
constexpr int kSurvivalMap = 97;
constexpr int kRoomPlaying = 3;
constexpr int kLongGuildWar = 1;

const GUILD_DATA* GuildOf(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr ? obj.lpUserData->lpGuild : nullptr;
}
bool IsChaosCastleMap(int map)
{
    return (map >= 18 && map <= 23) || map == 53;
}
bool IsIllusionTempleMap(int map)
{
    return map >= 45 && map <= 50;
}
bool EnteredLastManStanding(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr && obj.lpUserData->LastManStandingEntry == 1;
}
}

int CObjBaseAttack::CheckPvpAllowed(OBJECT_DATA* user, OBJECT_DATA* target)
{
    if (user == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& u = *user;
    OBJECT_DATA& t = *target;
    const int map = u.MapNumber;
    const int targetMap = t.MapNumber;
    const bool nonPK = gConfigread.NonPK != 0;

    // 1-4: who and where.
    if (!IsUser(t))
        return 1;
    if (t.Level <= 5 || u.Level <= 5)
        return 0;
    if (gObjQueryUnionRelation(&u, &t) == kUnionRival && !nonPK)
        return 1;
    if (gMapAttribute.Get(map).MapNonPK)
        return 0;
    // 5: team battles.
    const bool userInTeamBattle = gMomentInTeamFight.Ask(u.m_Index).has_value();
    const bool targetInTeamBattle = gMomentInTeamFight.Ask(t.m_Index).has_value();
    if (userInTeamBattle != targetInTeamBattle || gMomentSameTeam.Ask(u.m_Index, t.m_Index))
        return 0;
    // 6: server roles.
    if (rules::IsCastleSiegeServer() && map == kSiegeMap &&
        gWorldState.castleSiege.State == kSiegeBattleState)
        return 1;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR)
        return 1;
    // 7: safe cells, both read on the user's map.
    if (gConfigArdo.EnableAttackBlockInSafeZone == 1 &&
        (IsSafeCell(map, u.X, u.Y) || IsSafeCell(map, t.X, t.Y)))
        return 0;
    // 8: members of one guild at war.
    const GUILD_DATA* userGuild = GuildOf(u);
    const GUILD_DATA* targetGuild = GuildOf(t);
    if (userGuild != nullptr && targetGuild != nullptr && userGuild->WarState == 1 && targetGuild->WarState == 1 &&
        userGuild->Number == targetGuild->Number)
        return 0;
    // 9-12: event maps.
    if ((map >= 82 && map <= 90) || (map >= 69 && map <= 72))
        return 0;
    if (IsIllusionTempleMap(map) && IsIllusionTempleMap(targetMap))
        return 1;
    if (map == 102)
        return 0;
    if (map == gWorldState.lastManStanding.MapNumber && (EnteredLastManStanding(u) || EnteredLastManStanding(t)) &&
        gMomentRoomState.Ask(u.lpUserData != nullptr ? u.lpUserData->LastManStandingRoom : 0).value_or(0) !=
            kRoomPlaying)
        return 0;
    // 13-14: a target whose guild is at war, else the event and no-kill rules of the map.
    if (!gObjIsGuildWarOpponent(&u, &t) && targetGuild != nullptr && targetGuild->WarState != 0)
    {
        if (targetGuild->WarType == kLongGuildWar && targetMap != kDuelArenaMap && !nonPK)
            return 1;
        if (!IsChaosCastleMap(targetMap))
            return 0;
    }
    else if (IsChaosCastleMap(map) || map == kSurvivalMap)
    {
        // A castle's own battle, or on map 97 the survival battle's.
        if (!gMomentCastleBattleRuns.Ask(map))
            return 0;
    }
    else if (nonPK)
    {
        return 0;
    }
    // 15-17.
    if (gMapAttribute.Get(map).PvPConfig == 1)
        return 0;
    if (map == 9 || map == 32 || (map >= 11 && map <= 17) || map == 52)
        return 0;
    if (gObjAreDuelPartners(&u, &t))
        return 1;
    if (gObjIsInDuel(&t))
        return 0;
    return 1;
}
