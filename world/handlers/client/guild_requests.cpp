// Guild joining, member list, leaving and creation. The extended storage service keeps the guilds: these
// handlers check a request and send it on; its answers change the registry and call the senders below.
#include "world/handlers/client/guild_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/ticks.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/config_ardo.h"
#include "world/base/link_text.h"
#include "world/wire/links/matching_requests.h"
#include "world/wire/links/quorin_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/guild_checks.h"
#include "world/social/guild_senders.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/viewport_senders.h"
#include "world/objects/buff_operations.h"
#include "world/base/settings/chat_filters.h"
#include "world/social/gens_system.h"
#include "world/data/social/guild_union.h"

#include <cstring>
#include <string>

using namespace guild_checks;

namespace
{
constexpr uint32_t kGuildJoinWindow = 4;
constexpr uint32_t kGuildCreateWindow = 5;
constexpr int kGuildNameUse = 2;
constexpr size_t kListHeader = 56;
constexpr size_t kListEntry = 13;

#pragma pack(push, 1)
struct PMSG_GUILDQUESTSEND // 50
{
    PBMSG_HEAD h;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_GUILDQUESTSEND) == 5);

struct PMSG_GUILDQRESULT // 51
{
    PBMSG_HEAD h;
    uint8_t Result;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_GUILDQRESULT) == 6);

struct PMSG_GUILDDELUSER // 53
{
    PBMSG_HEAD h;
    char Name[10];
    char PersonalCode[20];
};
static_assert(sizeof(PMSG_GUILDDELUSER) == 33);

struct PMSG_GUILDMASTERANSWER // 54
{
    PBMSG_HEAD h;
    uint8_t Result;
};
static_assert(sizeof(PMSG_GUILDMASTERANSWER) == 4);

struct PMSG_GUILDINFOSAVE // 55
{
    PBMSG_HEAD h;
    uint8_t GuildType;
    char GuildName[8];
    uint8_t Mark[32];
};
static_assert(sizeof(PMSG_GUILDINFOSAVE) == 44);
#pragma pack(pop)

void JoinResult(int index, uint8_t result)
{
    GuildResultSend(index, result);
}

void LeaveResult(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x53, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

void ClosePendingWindow(OBJECT_DATA& o, uint32_t type)
{
    if (o.m_IfState.use != 0 && o.m_IfState.type == type)
        o.m_IfState.use = 0;
}

bool WindowInUse(const OBJECT_DATA& o)
{
    return o.m_IfState.use != 0;
}

std::string GensName(OBJECT_DATA& o)
{
    const char* name = g_GensSystem.GetGensInfluenceName(&o);
    return name != nullptr ? name : "";
}

// The faction rule of a join; 0 when it passes, else the answer (logged).
uint8_t FactionRefusal(OBJECT_DATA& o, OBJECT_DATA& master)
{
    const int own = g_GensSystem.GetUserInfluence(&o);
    const int masters = g_GensSystem.GetUserInfluence(&master);
    if (own == 0)
    {
        gLog.LogAdd("[GensSystem] [%s][%s] Guild Joining Failed to Not Join Gens", o.AccountID, o.Name);
        return 0xA3;
    }
    if (masters == 0)
    {
        gLog.LogAdd("[GensSystem] [%s][%s] Guild Joining Failed to Not Join Gens GuildMaster", o.AccountID, o.Name);
        return 0xA1;
    }
    if (own != masters && g_GensSystem.CanJoinGuildWhileOppositeGens == 0)
    {
        gLog.LogAdd("[GensSystem] [%s][%s] [%s] Guild Joining Failed to Gens be Different : [%s][%s] [%s]",
                    o.AccountID, o.Name, GensName(o).c_str(), master.AccountID, master.Name, GensName(master).c_str());
        return 0xA2;
    }
    return 0;
}

// The member-list header and entries; 0 entries and result 0 without a guild number.
size_t BuildMemberList(const OBJECT_DATA& o, const GUILD_DATA* guild, uint8_t* frame)
{
    std::memset(frame, 0, kListHeader);
    frame[0] = 0xC2;
    frame[3] = 0x52;
    size_t size = kListHeader;
    if (guild != nullptr && o.lpUserData->GuildNumber != 0)
    {
        frame[4] = 1;
        std::memcpy(frame + 8, &guild->TotalScore, sizeof(guild->TotalScore));
        frame[12] = guild->PlayScore;
        if (guild->UnionNumber != 0)
        {
            int count = 0;
            int32_t list[100] = {};
            if (UnionManager.GetGuildUnionMemberList(guild->UnionNumber, count, list) == 1)
            {
                for (int i = 0, field = 0; i < count && field < 5; ++i)
                    if (const GUILD_DATA* member = gGuildClass.FindGuildByNumber(list[i]))
                        std::memcpy(frame + 13 + 8 * field++, member->Name, 8);
            }
            else
            {
                char name[8] = {};
                if (UnionManager.GetUnionName(guild->UnionNumber, name))
                    std::memcpy(frame + 13, name, sizeof(name));
            }
        }
        int entries = 0;
        for (int slot = 0; slot < MAX_GUILD_MEMBER; ++slot)
        {
            if (guild->Use[slot] == 0)
                continue;
            uint8_t* e = frame + size;
            std::memcpy(e, guild->MemberName[slot], 10);
            e[10] = guild->ServerCode[slot];
            e[11] = static_cast<uint8_t>(guild->ServerCode[slot] ^ 0x80);
            e[12] = static_cast<uint8_t>(guild->MemberStatus[slot]);
            size += kListEntry;
            ++entries;
        }
        frame[5] = static_cast<uint8_t>(entries);
    }
    frame[1] = static_cast<uint8_t>(size >> 8);
    frame[2] = static_cast<uint8_t>(size);
    return size;
}

template <size_t N>
void QuorinSend(uint8_t (&frame)[N])
{
    frame[0] = 0xC1;
    frame[1] = static_cast<uint8_t>(N);
    wsQuorinLink.SendPacket(frame, static_cast<int>(N));
}

void PutText(uint8_t* at, const char* text, size_t n)
{
    std::memcpy(at, text, strnlen(text, n));
}

void GDGuildMemberDelSend(int index, const char* guildName, const char* member)
{
    uint8_t frame[23] = {0, 0, 0x33, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
    PutText(frame + 5, guildName, 8);
    PutText(frame + 13, member, 10);
    QuorinSend(frame);
}

void GDGuildDestroySend(int index, const char* guildName, const char* master)
{
    uint8_t frame[23] = {0, 0, 0x31, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
    PutText(frame + 5, guildName, 8);
    PutText(frame + 13, master, 10);
    QuorinSend(frame);
}

void GDGuildCreateSend(int index, const char* guildName, const char* master, const uint8_t* mark, uint8_t type)
{
    uint8_t frame[58] = {0, 0, 0x30};
    PutText(frame + 3, guildName, 8);
    PutText(frame + 12, master, 10);
    std::memcpy(frame + 23, mark, 32);
    frame[55] = static_cast<uint8_t>(index >> 8);
    frame[56] = static_cast<uint8_t>(index);
    frame[57] = type;
    QuorinSend(frame);
}

// To the storage service: the dismissed guild leaves the obelisk-war records.
void GDArcaGuildDismissSend(int index, int32_t guildNumber)
{
    uint8_t frame[12] = {0xC1, 0x0C, 0xF8, 0x53, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)};
    std::memcpy(frame + 8, &guildNumber, sizeof(guildNumber));
    wsKestrinLink.SendPacket(frame, sizeof(frame));
}

void Dismiss(OBJECT_DATA& o, GUILD_DATA& guild)
{
    if (rules::IsCastleSiegeServer() && gConfigArdo.CastleOwnerGuildDestroyLimit != 0 &&
        SameName(g_CastleSiegeSync.OwnerGuild, guild.Name, 8))
        return WorldNoticeText(o.m_Index, 194);
    gObjGuildWarMasterLeave(o.m_Index);
    GDGuildDestroySend(o.m_Index, guild.Name, o.Name);
    g_ArcaBattle.ReqDeleteRewardGuildBuff(guild.Name);
    GDArcaGuildDismissSend(o.m_Index, guild.Number);
}
} // namespace

void CGGuildRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILDQUESTSEND>(packet, length, index, "CGGuildRequestRecv");
    if (m == nullptr || !gObjIsUserIndex(index))
        return;
    const int target = m->NumberH << 8 | m->NumberL;
    if (!gObjIsUserIndex(target) || !PacketCheckTime(index))
        return;
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA& t = gObj[target];
    if (t.Connected != PLAYER_PLAYING || t.CloseCount >= 1)
        return JoinResult(index, 3);
    if (SiegeRunsHere())
        return WorldNoticeText(index, 195);
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0 || WindowInUse(o) || WindowInUse(t))
        return JoinResult(index, 6);
    if (o.MapNumber >= 45 && o.MapNumber <= 50)
        return WorldNoticeText(index, 292);
    if (gObjIsUserIndex(o.DuelPartner) || gObjIsUserIndex(t.DuelPartner))
        return WorldNoticeText(index, 317);
    if (gObjHasBuffEffect(&o, kBuffWatcher))
        return WorldNoticeText(index, 318);
    if (o.Level <= 5)
        return JoinResult(index, 7);
    if (o.lpUserData->GuildNumber > 0)
        return JoinResult(index, 5);
    if ((t.m_Option & 1) == 0)
        return JoinResult(index, 0);
    GUILD_DATA* guild = GuildOf(t);
    if (guild == nullptr || t.lpUserData->GuildNumber <= 0)
        return JoinResult(index, 4);
    if (!IsMaster(t, *guild) && t.lpUserData->GuildStatus != kAssistantStatus)
        return JoinResult(index, 4);
    if (guild->WarState != 0)
        return JoinResult(index, 6);
    if (guild->MemberCount >= GuildSizeLimit(t))
        return JoinResult(index, 2);
    if (ArcaWarRunning())
        return JoinResult(index, 0xA4);
    if (const uint8_t faction = FactionRefusal(o, t); faction != 0)
        return JoinResult(index, faction);
    const uint32_t now = GetTickCount();
    for (OBJECT_DATA* side : {&o, &t})
    {
        side->m_IfState.use = 1;
        side->m_IfState.state = 0;
        side->m_IfState.type = kGuildJoinWindow;
        side->RequestTick = now;
    }
    o.TargetNumber = static_cast<int16_t>(target);
    t.TargetNumber = static_cast<int16_t>(index);
    const uint8_t frame[5] = {0xC1, 0x05, 0x50, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
    ClientPacketSend(target, frame, sizeof(frame));
    gLog.LogAdd("[%s][%s] Guild Request - Join : %s", o.AccountID, o.Name, guild->Name);
}

void CGGuildRequestResultRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILDQRESULT>(packet, length, index, "CGGuildRequestResultRecv");
    if (m == nullptr || !gObjIsUserIndex(index) || !PacketCheckTime(index))
        return;
    if (SiegeRunsHere())
        return WorldNoticeText(index, 195);
    OBJECT_DATA& master = gObj[index];
    const int requester = m->NumberH << 8 | m->NumberL;
    if (!gObjIsUserIndex(requester) || gObj[requester].Connected != PLAYER_PLAYING)
    {
        JoinResult(index, 2);
        ClosePendingWindow(master, kGuildJoinWindow);
        return;
    }
    OBJECT_DATA& r = gObj[requester];
    // Only the requester the master was asked about may be taken in.
    const bool asked = master.TargetNumber == requester && r.TargetNumber == index &&
                       master.m_IfState.use != 0 && master.m_IfState.type == kGuildJoinWindow;
    if (m->Result == 0)
        JoinResult(requester, 0);
    else if (!asked)
        gLog.LogAddColor(LOG_RED, "[%s][%s] Guild Request - answer to no pending request (%d)", master.AccountID,
                         master.Name, requester);
    else if (const GUILD_DATA* guild = GuildOf(master); guild != nullptr)
    {
        GDReqGuildMemberAdd(requester, guild->Name, r.Name);
        GDReqCancelJoinGuildMatching(requester, r.Name, 1);
    }
    ClosePendingWindow(master, kGuildJoinWindow);
    ClosePendingWindow(r, kGuildJoinWindow);
}

void GCGuildMemberListSend(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    const GUILD_DATA* guild = GuildOf(o);
    if (o.lpUserData->GuildNumber != 0 && (guild == nullptr || guild->OnlineCount == 0))
        return;
    uint8_t frame[kListHeader + kListEntry * MAX_GUILD_MEMBER];
    const size_t size = BuildMemberList(o, guild, frame);
    ClientPacketSend(index, frame, static_cast<int>(size));
}

void CGGuildLeaveRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILDDELUSER>(packet, length, index, "CGGuildLeaveRecv");
    if (m == nullptr || !PacketCheckTime(index) || !gObjIsUserIndex(index))
        return;
    if (SiegeRunsHere())
        return WorldNoticeText(index, 196);
    OBJECT_DATA& o = gObj[index];
    GUILD_DATA* guild = GuildOf(o);
    if (guild == nullptr)
        return;
    if (gConfigArdo.GuildDestroy == 0)
        return LeaveResult(index, 3);
    if (ArcaWarRunning())
        return LeaveResult(index, 6);
    if (o.lpUserData->AccountUnlocked == 0)
        return LeaveResult(index, 3);
    char member[11] = {};
    std::memcpy(member, m->Name, 10);
    if (IsMaster(o, *guild))
    {
        if (o.Type != OBJ_USER || !PersonalCodeMatches(o, m->PersonalCode))
            return LeaveResult(index, 0);
        if (SameName(member, o.Name, 10))
            Dismiss(o, *guild);
        else if (gGuildClass.GetGuildMemberStatus(guild->Name, member) == -1)
            return LeaveResult(index, 0);
        else
        {
            g_ArcaBattle.ReqDeleteRewardBuffByName(member, guild->Name);
            GDGuildMemberDelSend(index, guild->Name, member);
        }
        gLog.LogAdd("[%s][%s] Guild Request - Dismiss All : %s", o.AccountID, o.Name, guild->Name);
        return;
    }
    if (!SameName(member, o.Name, 10))
        return LeaveResult(index, 0);
    if (PersonalCodeMatches(o, m->PersonalCode))
    {
        g_ArcaBattle.RemoveRewardBuffFromMember(&o, guild->Name);
        GDGuildMemberDelSend(index, guild->Name, member);
    }
    else
        WorldNoticeText(index, 525);
    gLog.LogAdd("[%s][%s] Guild Request - Leave : %s", o.AccountID, o.Name, guild->Name);
}

void CGGuildMasterAnswerRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILDMASTERANSWER>(packet, length, index, "CGGuildMasterAnswerRecv");
    if (m == nullptr || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int resets = o.lpUserData != nullptr ? o.lpUserData->Resets : 0;
    if (m->Result == 1 && o.Level >= gConfigArdo.GuildCreateLevel && resets >= gConfigArdo.GuildCreateReset &&
        o.GrandResets >= gConfigArdo.GuildCreateGrandReset)
    {
        const uint8_t frame[3] = {0xC1, 0x03, 0x55};
        ClientPacketSend(index, frame, sizeof(frame));
        return;
    }
    ClosePendingWindow(o, kGuildCreateWindow);
}

void CGGuildCreateRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILDINFOSAVE>(packet, length, index, "CGGuildCreateRecv");
    if (m == nullptr || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const std::string name(m->GuildName, strnlen(m->GuildName, sizeof(m->GuildName)));
    if (name.size() < 3 || name.size() > 8)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0x56, 0x02, 0x00};
        ClientPacketSend(index, frame, sizeof(frame));
    }
    else if (!g_ProhibitedSymbols.Validate(name, kGuildNameUse))
        WorldNoticeText(index, 546);
    else
    {
        GDReqCancelJoinGuildMatching(index, o.Name, 0);
        GDGuildCreateSend(index, name.c_str(), o.Name, m->Mark, m->GuildType);
    }
    ClosePendingWindow(o, kGuildCreateWindow);
}
