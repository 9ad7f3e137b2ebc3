// Guild wars: the declaration by chat command, the other master's answer, the score and the end. The war
// state lives in the two guild records; the kill code adds the points.
#include "world/handlers/client/guild_war.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/events/siege/battle_soccer.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/link_text.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/guild_checks.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/party.h"

#include <cstring>

using namespace guild_checks;

namespace
{
constexpr uint32_t kGuildWarWindow = 12;
constexpr int kSoccerWar = 1;
constexpr int kSoccerMap = 6;
constexpr int kMurdererLevel = 6;
constexpr int kMatchStartMessage = 5;
constexpr int kMatchStartDelay = 10000;

#pragma pack(push, 1)
struct PMSG_GUILDWARSEND_RESULT // 61
{
    PBMSG_HEAD h;
    uint8_t Result;
};
static_assert(sizeof(PMSG_GUILDWARSEND_RESULT) == 4);
#pragma pack(pop)

bool OffHere()
{
    return rules::IsCastleSiegeServer();
}

void WarResult(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x60, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

bool Murderer(const OBJECT_DATA& o)
{
    return gConfigread.PkGuildWarFree == 0 && o.PkLevel >= kMurdererLevel;
}

// The playing user who is the guild's master, or -1.
int FindMaster(const GUILD_DATA& guild)
{
    for (int i = gConfigread.FirstUserIndex; i < gConfigread.TotalObjectCount; ++i)
        if (gObj[i].Connected > PLAYER_LOGGED && SameName(gObj[i].Name, guild.MemberName[0], 10))
            return i;
    return -1;
}

bool BusyMap(int map)
{
    return map == 9 || (map >= 11 && map <= 23) || map == 32 || (map >= 45 && map <= 50) || map == 52 ||
           map == 53 || (map >= 69 && map <= 72) || (map >= 82 && map <= 90);
}

void WarStartSend(int index, const GUILD_DATA& enemy, uint8_t type, uint8_t team)
{
    uint8_t frame[13] = {0xC1, 0x0D, 0x62};
    std::memcpy(frame + 3, enemy.Name, strnlen(enemy.Name, 8));
    frame[11] = type;
    frame[12] = team;
    ClientPacketSend(index, frame, sizeof(frame));
}

// The members who fight: everyone online, or for battle soccer the master and his party.
template <class Visit>
void ForFighters(const GUILD_DATA& guild, Visit visit)
{
    int masterParty = -1;
    if (guild.WarType == kSoccerWar)
    {
        const int master = FindMaster(guild);
        masterParty = master >= 0 ? gObj[master].PartyNumber : -1;
    }
    for (int slot = 0; slot < MAX_GUILD_MEMBER; ++slot)
    {
        const int index = guild.MemberIndex[slot];
        if (guild.Use[slot] == 0 || index < 0 || !gObjIsConnected(index))
            continue;
        OBJECT_DATA& member = gObj[index];
        if (guild.WarType == kSoccerWar && slot != 0 && (masterParty < 0 || member.PartyNumber != masterParty))
            continue;
        visit(member);
    }
}

// Battle soccer: the member stands on the arena at his team's cell.
void MoveToSoccerGround(OBJECT_DATA& member, uint8_t team)
{
    if (Murderer(member))
        return;
    member.GuildWarMark = 1;
    const int x = team == 0 ? 60 : 59;
    const int y = team == 0 ? 153 : 164;
    gObjTeleport(member.m_Index, kSoccerMap, x, y);
    gLog.LogAdd("[%s][%s] moved to the battle-soccer ground (%d)", member.AccountID, member.Name, team);
}

void StartWar(GUILD_DATA& own, GUILD_DATA& enemy)
{
    own.WarDeclareState = enemy.WarDeclareState = 2;
    own.WarState = enemy.WarState = 1;
    own.PlayScore = enemy.PlayScore = 0;
    own.BattleTeamCode = 0;
    enemy.BattleTeamCode = 1;
    for (GUILD_DATA* side : {&own, &enemy})
    {
        const GUILD_DATA& other = side == &own ? enemy : own;
        ForFighters(*side, [&](OBJECT_DATA& member) {
            WarStartSend(member.m_Index, other, side->WarType, side->BattleTeamCode);
            GCGuildWarScoreSend(member.m_Index);
            if (side->WarType == kSoccerWar)
                MoveToSoccerGround(member, side->BattleTeamCode);
        });
        gLog.LogAdd("Declared guild war against %s", other.Name);
    }
}
} // namespace

void GuildWarRequest(const char* guildName, int userIndex, int warType)
{
    if (OffHere() || !gObjIsUserIndex(userIndex) || guildName == nullptr)
        return;
    OBJECT_DATA& o = gObj[userIndex];
    if (o.m_IfState.use != 0 && o.m_IfState.type != kGuildWarWindow)
    {
        gLog.LogAdd("[ANTI-HACK][Trade & War] (%s)(%s)", o.AccountID, o.Name);
        return;
    }
    GUILD_DATA* own = GuildOf(o);
    if (own == nullptr)
        return WarResult(userIndex, 3);
    if (own->WarState != 0 || own->WarDeclareState != 0)
    {
        gLog.LogAdd("Error on declaring war : %d %d %s", own->WarState, own->WarDeclareState, own->Name);
        return WarResult(userIndex, 4);
    }
    if (Murderer(o))
    {
        gLog.LogAdd("Error on declaring war: GuildMaster Is Murderer 0x04 %s %s", own->Name, o.Name);
        return WarResult(userIndex, 4);
    }
    if (!IsMaster(o, *own))
    {
        gLog.LogAdd("Error on declaring war: 0x05 %s %s", own->Name, o.Name);
        return WarResult(userIndex, 5);
    }
    char name[9] = {};
    std::memcpy(name, guildName, strnlen(guildName, 8));
    if (SameName(name, own->Name, 8))
        return;
    GUILD_DATA* target = gGuildClass.FindGuildByName(name);
    if (target == nullptr)
        return WarResult(userIndex, 0);
    if (target->WarState != 0 || target->WarDeclareState != 0)
    {
        gLog.LogAdd("Error on declaring war : %d %d %s", target->WarState, target->WarDeclareState, target->Name);
        return WarResult(userIndex, 4);
    }
    if (own->UnionNumber != 0 && own->UnionNumber == target->UnionNumber)
    {
        gLog.LogAdd("[U.System][Guildwar] Cannot declare guildwar between Same Union (%s / %d) <-> (%s / %d)",
                    own->Name, own->UnionNumber, target->Name, target->UnionNumber);
        return;
    }
    const int enemy = FindMaster(*target);
    if (enemy < 0)
        return WarResult(userIndex, 2);
    OBJECT_DATA& t = gObj[enemy];
    if (Murderer(t))
    {
        gLog.LogAdd("Error on declaring war : Target GuildMaster Is Murderer 0x04 %s %s", target->Name, t.Name);
        return WarResult(userIndex, 4);
    }
    if (OnChaosCastle(o) || OnChaosCastle(t))
        return WorldNoticeText(userIndex, 117);
    if (o.MapNumber == 97 || t.MapNumber == 97)
        return WorldNoticeText(userIndex, 575);
    if ((t.m_Option & 1) == 0)
        return WarResult(userIndex, 4);
    WarResult(userIndex, 1);
    uint8_t frame[12] = {0xC1, 0x0C, 0x61};
    std::memcpy(frame + 3, own->Name, strnlen(own->Name, 8));
    frame[11] = static_cast<uint8_t>(warType);
    ClientPacketSend(enemy, frame, sizeof(frame));
    gLog.LogAdd("%s guild declared guild war", own->Name);
    own->WarDeclareState = target->WarDeclareState = 1;
    own->WarType = target->WarType = static_cast<uint8_t>(warType);
    gLog.LogAdd("Declared guild war [%s][%s] sGuild:[%s] TargetGuild:[%s]", o.AccountID, o.Name, own->Name,
                target->Name);
    std::memcpy(own->TargetGuildName, target->Name, sizeof(own->TargetGuildName));
    std::memcpy(target->TargetGuildName, own->Name, sizeof(target->TargetGuildName));
    own->TargetGuild = target;
    target->TargetGuild = own;
}

void CGGuildWarRequestResultRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILDWARSEND_RESULT>(packet, length, index, "CGGuildWarRequestResultRecv");
    if (m == nullptr || OffHere() || !gObjIsUserIndex(index) || !Playing(gObj[index]))
        return;
    OBJECT_DATA& o = gObj[index];
    GUILD_DATA* own = GuildOf(o);
    if (own == nullptr)
        return WarResult(index, 0);
    // Only the declared guild's master answers for it.
    if (!IsMaster(o, *own))
        return WarResult(index, 5);
    GUILD_DATA* enemy = own->TargetGuild;
    const int enemyMaster = enemy != nullptr ? FindMaster(*enemy) : -1;
    bool accept = m->Result == 1;
    if (enemy != nullptr && accept && enemyMaster >= 0)
    {
        if (BusyMap(gObj[enemyMaster].MapNumber))
        {
            WorldNoticeText(index, 117);
            accept = false;
        }
        else if (gObj[enemyMaster].MapNumber == 97)
        {
            WorldNoticeText(index, 575);
            accept = false;
        }
    }
    if (!accept)
    {
        if (enemy != nullptr && enemy->WarDeclareState == 1)
        {
            own->WarDeclareState = enemy->WarDeclareState = 0;
            if (enemyMaster >= 0)
                WarResult(enemyMaster, 6);
        }
        return;
    }
    if (enemy == nullptr || own->WarDeclareState != 1 || enemy->WarDeclareState != 1)
        return;
    if (own->WarType == kSoccerWar)
    {
        if (!StartBattleSoccerMatch(own, enemy))
        {
            own->WarDeclareState = enemy->WarDeclareState = 0;
            own->WarState = enemy->WarState = 0;
            return WarResult(index, 4);
        }
    }
    StartWar(*own, *enemy);
    if (own->WarType == kSoccerWar)
    {
        gObjQueueDelayedMessage(&o, kMatchStartMessage, index, kMatchStartDelay, 0, 0);
        const char* text = gLanguage.GetText(62);
        GCNoticeSendToGuild(own, text);
        GCNoticeSendToGuild(enemy, text);
    }
}

void GuildWarEndByName(const char* guildName)
{
    if (guildName == nullptr)
        return;
    GUILD_DATA* guild = gGuildClass.FindGuildByName(guildName);
    if (guild == nullptr || FindMaster(*guild) < 1)
        return;
    GUILD_DATA* enemy = guild->TargetGuild;
    int own = 0;
    int other = 1;
    if (enemy != nullptr && guild->PlayScore == 0 && enemy->PlayScore == 0)
        own = other = 6;
    if (guild->WarType == kSoccerWar)
        SetBattleGroundState(guild->BattleGroundIndex, 0);
    if (enemy != nullptr)
    {
        gObjNotifyGuildWarOver(guild, enemy, own, other);
        enemy->WarDeclareState = 0;
    }
    guild->WarDeclareState = 0;
    gObjResetGuildWarPair(guild, enemy);
}
