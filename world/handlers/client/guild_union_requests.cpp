// The guild window's info, member status and type, and the union and rival requests between two guild
// masters. Every change goes to the extended storage service, whose answers change the registry.
#include "world/handlers/client/guild_union_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/ticks.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/base/link_text.h"
#include "world/wire/links/quorin_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/handlers/links/union_answers.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/client_frame.h"
#include "world/handlers/client/guild_checks.h"
#include "world/objects/buff_operations.h"
#include "world/social/gens_system.h"
#include "world/data/social/guild_union.h"

#include <cstring>

using namespace guild_checks;

namespace
{
constexpr uint32_t kUnionWindow = 14;
constexpr uint32_t kUnionGate = 300;
constexpr uint8_t kRelationUnion = 1;
constexpr uint8_t kRelationRival = 2;
constexpr uint8_t kMake = 1;
constexpr uint8_t kBreak = 2;

#pragma pack(push, 1)
struct PMSG_REQ_GUILDVIEWPORT // 66
{
    PBMSG_HEAD h;
    uint8_t Zero;
    int32_t GuildNumber;
};
static_assert(sizeof(PMSG_REQ_GUILDVIEWPORT) == 8);

struct PMSG_GUILD_ASSIGN_STATUS_REQ // E1
{
    PBMSG_HEAD h;
    uint8_t Type;
    uint8_t Status;
    char Name[10];
};
static_assert(sizeof(PMSG_GUILD_ASSIGN_STATUS_REQ) == 15);

struct PMSG_GUILD_ASSIGN_TYPE_REQ // E2
{
    PBMSG_HEAD h;
    uint8_t Type;
};
static_assert(sizeof(PMSG_GUILD_ASSIGN_TYPE_REQ) == 4);

struct PMSG_RELATIONSHIP_JOIN_BREAKOFF_REQ // E5
{
    PBMSG_HEAD h;
    uint8_t Relation;
    uint8_t Request;
    uint8_t TargetH;
    uint8_t TargetL;
};
static_assert(sizeof(PMSG_RELATIONSHIP_JOIN_BREAKOFF_REQ) == 7);

struct PMSG_RELATIONSHIP_JOIN_BREAKOFF_ANS // E6
{
    PBMSG_HEAD h;
    uint8_t Relation;
    uint8_t Request;
    uint8_t Result;
    uint8_t TargetH;
    uint8_t TargetL;
};
static_assert(sizeof(PMSG_RELATIONSHIP_JOIN_BREAKOFF_ANS) == 8);

struct PMSG_KICKOUT_UNIONMEMBER_REQ // EB 01
{
    PBMSG_HEAD2 h;
    char GuildName[8];
};
static_assert(sizeof(PMSG_KICKOUT_UNIONMEMBER_REQ) == 12);
#pragma pack(pop)

bool ValidUser(int index, int line)
{
    if (gObjIsUserIndex(index))
        return true;
    gLog.LogAdd("error-L2 : Index %s %d", "protocol", line);
    return false;
}

// The 300 ms gate of the union messages; a passing request stores its tick.
bool UnionGate(OBJECT_DATA& o)
{
    const uint32_t now = GetTickCount();
    if (o.UnionRequestTick != 0 && now - o.UnionRequestTick < kUnionGate)
        return false;
    o.UnionRequestTick = now;
    return true;
}

void StatusResult(int index, uint8_t type, uint8_t result, const char* name)
{
    uint8_t frame[15] = {0xC1, 0x0F, 0xE1, type, result};
    std::memcpy(frame + 5, name, strnlen(name, 10));
    ClientPacketSend(index, frame, sizeof(frame));
}

void TypeResult(int index, uint8_t type, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xE2, type, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

void RelationResult(int index, uint8_t relation, uint8_t request, uint8_t result, uint8_t otherH, uint8_t otherL)
{
    const uint8_t frame[8] = {0xC1, 0x08, 0xE6, relation, request, result, otherH, otherL};
    ClientPacketSend(index, frame, sizeof(frame));
}

bool CastleBusy()
{
    return g_CastleSiegeSync.CastleState >= 5 && g_CastleSiegeSync.CastleState <= 7;
}

// Assistants and battle masters among the present members.
void CountRanks(const GUILD_DATA& guild, int& assistants, int& battleMasters)
{
    assistants = battleMasters = 0;
    for (int slot = 0; slot < MAX_GUILD_MEMBER; ++slot)
    {
        if (guild.Use[slot] == 0)
            continue;
        assistants += guild.MemberStatus[slot] == kAssistantStatus;
        battleMasters += guild.MemberStatus[slot] == kBattleMasterStatus;
    }
}

int UnionGuildCount(int32_t masterNumber)
{
    CsLock lock(UnionManager.Lock());
    const TUnionInfo* info = UnionManager.SearchUnion(masterNumber);
    return info != nullptr ? static_cast<int>(info->MemberList.size()) : 0;
}

std::string GensName(OBJECT_DATA& o)
{
    const char* name = g_GensSystem.GetGensInfluenceName(&o);
    return name != nullptr ? name : "";
}

// The checks of a new union; 0 when they pass, else the E6 result.
uint8_t UnionRefusal(OBJECT_DATA& o, OBJECT_DATA& t, const GUILD_DATA& own, const GUILD_DATA& target)
{
    if (target.MemberCount < gConfigArdo.AllianceMinGuildMember)
        return 29;
    if (target.UnionNumber == target.Number && UnionGuildCount(target.Number) >= gConfigArdo.AllianceMaxGuilds)
        return 30;
    if (SameName(g_CastleSiegeSync.OwnerGuild, own.Name, 8) || own.UnionNumber != 0)
        return 23;
    // A guild without a union keeps its rivals under its own number.
    const int32_t targetUnion = target.UnionNumber != 0 ? target.UnionNumber : target.Number;
    if (UnionManager.GetGuildRelation(targetUnion, own.Number) == kRelationRival)
        return 22;
    if (target.UnionNumber != 0 && target.UnionNumber != target.Number)
        return 27;
    const int masters = g_GensSystem.GetUserInfluence(&t);
    const int own_ = g_GensSystem.GetUserInfluence(&o);
    if (masters == 0)
    {
        gLog.LogAdd("[GensSystem] [%s][%s] Union Joining Failed to Not Join Gens GuildMaster : UnionMaster [%s][%s]",
                    o.AccountID, o.Name, t.AccountID, t.Name);
        return 161;
    }
    if (own_ == 0)
    {
        gLog.LogAdd("[GensSystem] [%s][%s] Union Joining Failed to Not Join Gens GuildMaster", o.AccountID, o.Name);
        return 162;
    }
    if (own_ != masters && g_GensSystem.CanJoinUnionWhileOppositeGens == 0)
    {
        gLog.LogAdd("[GensSystem] [%s][%s] Union Joining Failed to Gens be Different : UnionMaster [%s][%s] [%s]",
                    o.AccountID, o.Name, t.AccountID, t.Name, GensName(t).c_str());
        return 163;
    }
    return 0;
}
} // namespace

void CGGuildViewportInfoRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_REQ_GUILDVIEWPORT>(packet, length, index, "CGGuildViewportInfoRecv");
    if (m == nullptr || !ValidUser(index, __LINE__) || !Playing(gObj[index]))
        return;
    const GUILD_DATA* guild = gGuildClass.FindGuildByNumber(m->GuildNumber);
    if (guild == nullptr)
    {
        gLog.LogAdd("GuildViewportInfo Fail : [%s] GuildNumber : %d", gObj[index].Name, m->GuildNumber);
        return;
    }
    uint8_t frame[0x3C] = {0xC1, 0x3C, 0x66};
    std::memcpy(frame + 4, &guild->Number, sizeof(guild->Number));
    frame[8] = guild->GuildType;
    char unionName[8] = {};
    if (guild->UnionNumber != 0)
    {
        CsLock lock(UnionManager.Lock());
        UnionManager.GetUnionName(guild->UnionNumber, unionName);
    }
    std::memcpy(frame + 9, unionName, sizeof(unionName));
    std::memcpy(frame + 17, guild->Name, 8);
    std::memcpy(frame + 25, guild->Mark, sizeof(guild->Mark));
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGGuildMemberStatusRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILD_ASSIGN_STATUS_REQ>(packet, length, index, "CGGuildMemberStatusRecv");
    if (m == nullptr || !ValidUser(index, __LINE__) || !Playing(gObj[index]))
        return;
    OBJECT_DATA& o = gObj[index];
    char name[11] = {};
    std::memcpy(name, m->Name, 10);
    const GUILD_DATA* guild = GuildOf(o);
    if (guild == nullptr)
        return StatusResult(index, m->Type, 16, name);
    if (!IsMaster(o, *guild) || SameName(name, o.Name, 10))
        return StatusResult(index, m->Type, 17, name);
    if (ArcaWarRunning())
        return StatusResult(index, m->Type, 33, name);
    if (m->Type == 3)
        return GDReqGuildAssignStatus(index, m->Type, m->Status, name);
    if (m->Type != 1 && m->Type != 2)
        return;
    int assistants = 0;
    int battleMasters = 0;
    CountRanks(*guild, assistants, battleMasters);
    const int battleMasterLimit = (o.Level + o.mLevel) / 200 + 1;
    bool allowed = false;
    if (m->Status == kAssistantStatus)
        allowed = assistants == 0;
    else if (m->Status == kBattleMasterStatus)
        allowed = battleMasters < battleMasterLimit;
    else if (m->Status == 0)
        allowed = true;
    else
        return;
    if (!allowed)
        return StatusResult(index, m->Type, 18, name);
    GDReqGuildAssignStatus(index, m->Type, m->Status, name);
}

void CGGuildTypeChangeRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GUILD_ASSIGN_TYPE_REQ>(packet, length, index, "CGGuildTypeChangeRecv");
    if (m == nullptr || !ValidUser(index, __LINE__) || !Playing(gObj[index]))
        return;
    OBJECT_DATA& o = gObj[index];
    const GUILD_DATA* guild = GuildOf(o);
    if (guild == nullptr)
        return TypeResult(index, m->Type, 16);
    if (!IsMaster(o, *guild))
        return TypeResult(index, m->Type, 17);
    GDReqGuildAssignType(index, m->Type);
}

void CGUnionRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_RELATIONSHIP_JOIN_BREAKOFF_REQ>(packet, length, index, "CGUnionRequestRecv");
    if (m == nullptr || !gObjIsUserIndex(index))
        return;
    if (CastleBusy())
        return WorldNoticeText(index, 197);
    const int target = m->TargetH << 8 | m->TargetL;
    if (!gObjIsUserIndex(index) || !gObjIsUserIndex(target) || !UnionGate(gObj[index]))
        return;
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA& t = gObj[target];
    if (!Playing(t))
        return GuildResultSend(index, 3);
    if (ArcaWarRunning())
        return GuildResultSend(index, 0xA4);
    if (gObjIsUserIndex(o.DuelPartner) || gObjIsUserIndex(t.DuelPartner))
        return WorldNoticeText(index, 320);
    if (gObjHasBuffEffect(&o, kBuffWatcher) || gObjHasBuffEffect(&t, kBuffWatcher))
        return WorldNoticeText(index, 321);
    GUILD_DATA* own = GuildOf(o);
    GUILD_DATA* other = GuildOf(t);
    if (own == nullptr || other == nullptr)
        return GuildResultSend(index, 5);
    const bool ownMaster = IsMaster(o, *own);
    const bool otherMaster = IsMaster(t, *other);
    if (!ownMaster && !otherMaster)
        return GuildResultSend(index, 4);
    if (o.m_IfState.use != 0 || t.m_IfState.use != 0)
        return GuildResultSend(index, 6);
    const auto refuse = [&](uint8_t result) { RelationResult(index, m->Relation, m->Request, result, m->TargetH, m->TargetL); };
    if (!ownMaster || !otherMaster)
        return refuse(17);
    if (m->Request == kMake && m->Relation == kRelationUnion)
    {
        if (const uint8_t result = UnionRefusal(o, t, *own, *other); result != 0)
            return refuse(result);
    }
    else if (m->Request == kMake && m->Relation == kRelationRival)
    {
        if (own->UnionNumber != 0 && own->UnionNumber == other->UnionNumber)
            return refuse(21);
    }
    else if (m->Request == kBreak && m->Relation == kRelationUnion)
    {
        if (own->UnionNumber == 0)
            return refuse(25);
        return GDReqUnionBreakOff(index, own->UnionNumber);
    }
    else if (m->Request == kBreak && m->Relation == kRelationRival)
    {
        if (own->RivalNumber == 0 || other->RivalNumber == 0)
            return refuse(25);
        if (own->RivalNumber != other->Number || other->RivalNumber != own->Number)
            return refuse(28);
    }
    else
        return;
    const uint32_t now = GetTickCount();
    for (OBJECT_DATA* side : {&o, &t})
    {
        side->m_IfState.use = 1;
        side->m_IfState.state = 0;
        side->m_IfState.type = kUnionWindow;
        side->RequestTick = now;
    }
    o.TargetNumber = static_cast<int16_t>(target);
    t.TargetNumber = static_cast<int16_t>(index);
    const uint8_t frame[7] = {0xC1, 0x07, 0xE5, m->Relation, m->Request, static_cast<uint8_t>(index >> 8),
                              static_cast<uint8_t>(index)};
    ClientPacketSend(target, frame, sizeof(frame));
}

void CGUnionAnswerRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_RELATIONSHIP_JOIN_BREAKOFF_ANS>(packet, length, index, "CGUnionAnswerRecv");
    if (m == nullptr)
        return;
    const int requester = m->TargetH << 8 | m->TargetL;
    if (!gObjIsUserIndex(index) || !gObjIsUserIndex(requester) || !UnionGate(gObj[index]))
        return;
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA& r = gObj[requester];
    const auto clear = [&] {
        for (OBJECT_DATA* side : {&o, &r})
            if (side->m_IfState.use != 0 && side->m_IfState.type == kUnionWindow)
                side->m_IfState.use = 0;
    };
    if (!Playing(r))
    {
        GuildResultSend(index, 3);
        return clear();
    }
    // Only the master who was asked answers, and only for the requester who asked him.
    const bool asked = o.TargetNumber == requester && r.TargetNumber == index && o.m_IfState.use != 0 &&
                       o.m_IfState.type == kUnionWindow;
    if (!asked)
        gLog.LogAddColor(LOG_RED, "[%s][%s] union answer to no pending request (%d)", o.AccountID, o.Name, requester);
    else if (m->Result == 1 && m->Request == kMake)
        GDReqRelationShipJoin(requester, index, m->Relation);
    else if (m->Result == 1 && m->Request == kBreak)
        GDReqRelationShipBreakOff(requester, index, m->Relation);
    else if (m->Result != 1)
        RelationResult(requester, m->Relation, m->Request, 32, static_cast<uint8_t>(index >> 8),
                       static_cast<uint8_t>(index));
    clear();
}

void CGUnionListRecv(const uint8_t* packet, int length, int index)
{
    if (ClientFrameAs<PBMSG_HEAD>(packet, length, index, "CGUnionListRecv") == nullptr || !gObjIsUserIndex(index) ||
        !UnionGate(gObj[index]))
        return;
    const GUILD_DATA* guild = GuildOf(gObj[index]);
    if (guild == nullptr || guild->UnionNumber == 0)
        return GuildResultSend(index, 3);
    uint8_t frame[12] = {0xC1, 0x0C, 0xE9};
    const auto from = static_cast<uint16_t>(index);
    std::memcpy(frame + 4, &from, sizeof(from));
    std::memcpy(frame + 8, &guild->UnionNumber, sizeof(guild->UnionNumber));
    wsQuorinLink.SendPacket(frame, sizeof(frame));
}

void CGUnionKickRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_KICKOUT_UNIONMEMBER_REQ>(packet, length, index, "CGUnionKickRecv");
    if (m == nullptr || !gObjIsUserIndex(index) || !UnionGate(gObj[index]))
        return;
    OBJECT_DATA& o = gObj[index];
    if (!Playing(o))
    {
        GuildResultSend(index, 3);
        return gObjSendFormattedNotice(index, "%s", gLanguage.GetText(529));
    }
    const GUILD_DATA* guild = GuildOf(o);
    if (guild == nullptr)
    {
        GuildResultSend(index, 3);
        return gObjSendFormattedNotice(index, "%s", gLanguage.GetText(530));
    }
    const auto refuse = [&](uint8_t result) { RelationResult(index, kRelationUnion, kBreak, result, 0, 0); };
    if (guild->UnionNumber == 0)
        return refuse(25);
    if (ArcaWarRunning())
        return refuse(33);
    const GUILD_DATA* unionMaster = gGuildClass.FindGuildByNumber(guild->UnionNumber);
    if (unionMaster == nullptr || guild != unionMaster || !IsMaster(o, *guild) ||
        SameName(m->GuildName, guild->Name, 8))
        return refuse(17);
    uint8_t frame[0x18] = {0xC1, 0x18, 0xEB, 0x01};
    const auto from = static_cast<uint16_t>(index);
    std::memcpy(frame + 4, &from, sizeof(from));
    frame[6] = 1;
    std::memcpy(frame + 7, unionMaster->Name, 8);
    std::memcpy(frame + 15, m->GuildName, strnlen(m->GuildName, 8));
    wsQuorinLink.SendPacket(frame, sizeof(frame));
}
