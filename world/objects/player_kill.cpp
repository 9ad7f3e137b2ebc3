// The player-kill status: how a kill of a player moves the killer's PK count and level, and how hunting
// monsters works murder points off again.
#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_read.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/matching_requests.h"
#include "world/objects/death_penalty.h"
#include "world/objects/map_attribute.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/party_senders.h"
#include "world/data/social/guild_record.h"
#include "world/data/social/guild_union.h"
#include "world/wire/client/party.h"
#include "world/data/value_ranges.h"

namespace
{
constexpr int kAuthorityNoPenalty = 16;
constexpr int kDamageTypeNoMurder = 4;
constexpr int kTextNoPkOnMap = 412;
constexpr int kTextWarned = 46;
constexpr int kRelationRival = 2;
constexpr int kLowestMurderCountLevel = 21; // victims below this level never lower a hero's count
constexpr int kLowestPkCount = -3;

const GUILD_DATA* GuildOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->lpGuild : nullptr;
}

using rules::GuildNumberOf;

// Rival guilds fight without murder: true (logged) when the killer's union or guild is the victim's rival.
bool RivalGuildKill(const OBJECT_DATA& k, const OBJECT_DATA& v)
{
    if (GuildNumberOf(k) < 1 || GuildNumberOf(v) < 1)
        return false;
    const GUILD_DATA* kg = GuildOf(k);
    const GUILD_DATA* vg = GuildOf(v);
    if (kg == nullptr || vg == nullptr)
    {
        gLog.LogAdd("[U.System][Rival][Player Kill][ERROR : Can't find GuildInfo] (  [%s][%s] ) vs ( [%s][%s] )",
                    k.AccountID, k.Name, v.AccountID, v.Name);
        return false;
    }
    const int own = kg->UnionNumber != 0 ? kg->UnionNumber : kg->Number;
    if (UnionManager.GetGuildRelation(own, vg->Number) != kRelationRival)
        return false;
    gLog.LogAdd("[U.System][Rival][Player Kill] ( Killer [%s][%s] / %s / U:%d / R:%d ) vs ( Victim [%s][%s] / %s / "
                "U:%d / R:%d )",
                k.AccountID, k.Name, kg->Name, kg->UnionNumber, kg->RivalNumber, v.AccountID, v.Name, vg->Name,
                vg->UnionNumber, vg->RivalNumber);
    return true;
}

// The places and states where a kill of a player is no murder.
bool KillCountsNowhere(const OBJECT_DATA& k, const OBJECT_DATA& v)
{
    if (gMomentKillIsNoMurderOnMap.Ask(v.MapNumber))
        return true;
    if (v.MapNumber == 102 || k.MapNumber == 102)
        return true;
    if (rules::IsCastleSiegeServer() && v.MapNumber == 30 &&
        ((gWorldState.castleSiege.State == 7 && CastleSiegeSideOf(k.m_Index) != 0) || v.PkLevel > 5))
        return true;
    if ((k.Authority & kAuthorityNoPenalty) != 0 || (v.Authority & kAuthorityNoPenalty) != 0)
        return true;
    if (IsInRange(k.MapNumber, 45, 50) || IsInRange(v.MapNumber, 45, 50))
        return true;
    if (gMomentBattleZoneMap.Ask(k.MapNumber) && gMomentBattleZoneMap.Ask(v.MapNumber))
        return true;
    return gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR;
}

// The killer's new PK count, or false when the kill leaves it as it is.
bool NextPkCount(const OBJECT_DATA& k, const OBJECT_DATA& v, int& count)
{
    const int victimLevel = gObjEffectivePkLevel(v);
    const int killerLevel = k.PkLevel;
    if (killerLevel == PK_LEVEL_COMMONER)
    {
        if (victimLevel <= PK_LEVEL_WARNED)
        {
            count = 1;
            return true;
        }
        if (v.Level < kLowestMurderCountLevel || victimLevel == PK_LEVEL_MURDERER_1)
            return false;
        count = std::max(count - 1, kLowestPkCount);
        return true;
    }
    if (killerLevel < PK_LEVEL_COMMONER)
    {
        if (victimLevel <= PK_LEVEL_WARNED)
        {
            count = 1;
            return true;
        }
        if (victimLevel == PK_LEVEL_MURDERER_1 || v.Level < kLowestMurderCountLevel)
            return false;
        count = std::max(count - 1, kLowestPkCount);
        return true;
    }
    if (victimLevel > PK_LEVEL_WARNED)
        return false;
    count += 1;
    return true;
}

void SendNewPkLevel(OBJECT_DATA& o)
{
    GCPkLevelSend(o.m_Index, o.PkLevel);
    if (o.PkLevel == PK_LEVEL_WARNED)
        WorldNoticeText(o.m_Index, kTextWarned);
}

// A killer leaves the guild and party matching lists it waits in.
void LeaveMatching(OBJECT_DATA& k)
{
    USER_DATA* user = k.lpUserData;
    if (user == nullptr)
        return;
    if (user->GuildMatchingState != 0)
    {
        if (GuildNumberOf(k) < 1)
            GDReqCancelJoinGuildMatching(k.m_Index, k.Name, 0);
        else
            GDReqDelMatchingList(k.m_Index, GuildNumberOf(k));
    }
    if (user->PartyMatchingRegistered != 0)
    {
        if (user->PartyMatchingLeader == 0 && gParty.IsParty(k.PartyNumber))
        {
            gParty.DelPartyMember(k.PartyNumber, k.m_Index, k.DBNumber, 0);
            k.PartyNumber = -1;
        }
        GDReqCancelPartyMatching(k.m_Index, user->PartyMatchingLeader != 0 ? 0 : 1);
    }
}
} // namespace

void gObjUpdatePartyPkLevel(const OBJECT_DATA& o)
{
    if (!gParty.IsParty(o.PartyNumber))
        return;
    gParty.SetMemberPkLevel(o.PartyNumber, o.m_Index, o.DBNumber, o.PkLevel);
    gParty.UpdatePkPartyPenalty(o.PartyNumber);
}

uint8_t gObjPkLevelOfCount(int pkCount, uint8_t current)
{
    if (pkCount == 0)
        return PK_LEVEL_COMMONER;
    if (pkCount == 1)
        return PK_LEVEL_WARNED;
    if (pkCount == 2)
        return PK_LEVEL_MURDERER_1;
    if (pkCount > 2)
        return PK_LEVEL_MURDERER_2;
    if (pkCount < -2)
        return PK_LEVEL_HERO_1;
    return current;
}

void gObjSetPkKiller(OBJECT_DATA* lpKiller, OBJECT_DATA* lpVictim, int damageType)
{
    if (lpKiller == nullptr || lpVictim == nullptr || lpKiller->Type != OBJ_USER)
        return;
    OBJECT_DATA& k = *lpKiller;
    OBJECT_DATA& v = *lpVictim;
    GDReqSavePlayerKill(k.m_Index, v.m_Index);
    if (gMomentKillIsTheEvents.Ask(k, v))
        return;
    if (RivalGuildKill(k, v) || KillCountsNowhere(k, v))
        return;
    if (gMapAttribute.Get(k.MapNumber).PkLevelIncrease == 0)
    {
        WorldNoticeText(k.m_Index, kTextNoPkOnMap);
        return;
    }
    gMomentMurderCounts.Raise(k);
    if (gObjHasSelfDefenseEntry(&v, k.m_Index) || v.PkLevel > PK_LEVEL_WARNED || damageType == kDamageTypeNoMurder ||
        gConfigread.DisablePKLevelIncrease)
        return;

    const uint8_t originLevel = k.PkLevel;
    const int originCount = k.PkCount;
    int count = k.PkCount;
    if (!NextPkCount(k, v, count))
        return;
    k.PkCount = count;
    const uint8_t level = gObjPkLevelOfCount(count, k.PkLevel);
    if (count >= 0 || count < -2)
        k.PkTime = 0;
    k.PkLevel = level;
    if (level == PK_LEVEL_MURDERER_1 || level == PK_LEVEL_MURDERER_2)
        gObjUpdatePartyPkLevel(k);
    SendNewPkLevel(k);
    LeaveMatching(k);
    gLog.LogAdd("[%s][%s] PK Info Set (Killed Player) Origin(PkLevel:%d, PkCount:%d) Changed(PkLevel:%d, PkCount:%d)",
                k.AccountID, k.Name, originLevel, originCount, k.PkLevel, k.PkCount);
}

void gObjPkPointsFromHunting(OBJECT_DATA* lpKiller, int monsterLevel)
{
    // Murder points belong to players; a monster credited with a kill has none to work off.
    if (lpKiller == nullptr || lpKiller->Type != OBJ_USER)
        return;
    OBJECT_DATA& o = *lpKiller;
    if (o.PkLevel == PK_LEVEL_COMMONER || o.OffTrade != 0)
        return;
    // A divisor of 0 counts as 1.
    const int divisor = gConfigread.PointDeductionDivisor != 0 ? gConfigread.PointDeductionDivisor : 1;
    o.PkTime += monsterLevel < 2 ? 1 : monsterLevel / divisor;

    if (o.PkLevel < PK_LEVEL_COMMONER)
    {
        if (o.PkTime > gConfigread.MurdererPointIncrease)
        {
            o.PkCount += 1;
            o.PkTime = 0;
            o.PkLevel += 1;
            GCPkLevelSend(o.m_Index, o.PkLevel);
        }
        return;
    }
    if (o.PkLevel < PK_LEVEL_WARNED || o.PkLevel > PK_LEVEL_MURDERER_2)
        return;
    int threshold = gConfigread.MurdererPointIncrease;
    if (o.PkCount == 3)
        threshold = gConfigread.PKLevels[PK_LEVEL_MURDERER_1].ReqPoint;
    else if (o.PkCount < 3)
        threshold = gConfigread.PKLevels[PK_LEVEL_WARNED].ReqPoint;
    if (o.PkTime <= threshold)
        return;
    o.PkTime = 0;
    o.PkCount -= 1;
    if (o.PkCount <= 0)
    {
        o.PkCount = 0;
        o.PkLevel = PK_LEVEL_COMMONER;
    }
    else if (o.PkCount == 2)
    {
        o.PkLevel = PK_LEVEL_MURDERER_1;
    }
    else if (o.PkCount == 1)
    {
        o.PkLevel = PK_LEVEL_WARNED;
    }
    if (o.PkLevel > PK_LEVEL_MURDERER_1)
        return;
    GCPkLevelSend(o.m_Index, o.PkLevel);
    if (o.PkLevel != PK_LEVEL_WARNED)
        return;
    WorldNoticeText(o.m_Index, kTextWarned);
    if (gParty.IsParty(o.PartyNumber))
    {
        gObjUpdatePartyPkLevel(o);
        GCPartyListSendAllMembers(o.PartyNumber);
    }
}
