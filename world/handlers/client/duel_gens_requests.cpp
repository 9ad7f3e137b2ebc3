#include "world/handlers/client/duel_gens_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/handlers/links/gens_answers.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/notice_senders.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/social/new_pvp.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace
{
#pragma pack(push, 1)
struct PMSG_DUEL_REQUEST // AA 01
{
    PBMSG_HEAD2 h;
    uint8_t NumberH;
    uint8_t NumberL;
    char Name[10];
};
static_assert(sizeof(PMSG_DUEL_REQUEST) == 16);

struct PMSG_DUEL_ANSWER // AA 02
{
    PBMSG_HEAD2 h;
    uint8_t Accept;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_DUEL_ANSWER) == 7);

struct PMSG_GENS_JOIN // F8 01
{
    PBMSG_HEAD2 h;
    uint8_t Influence;
};
static_assert(sizeof(PMSG_GENS_JOIN) == 5);
#pragma pack(pop)

constexpr int kGensNpcDavozor = 543;
constexpr int kGensNpcVorova = 544;

struct MapRange
{
    int first;
    int last;
};

// The maps on which no duel may be asked for, each group with the text it shows.
struct ForbiddenDuelMaps
{
    std::initializer_list<MapRange> ranges;
    int text;
};

const ForbiddenDuelMaps kForbiddenDuelMaps[] = {
    {{{18, 23}, {53, 53}}, 125}, {{{9, 9}, {32, 32}}, 100}, {{{11, 17}, {52, 52}}, 89},
    {{{45, 50}}, 300},           {{{82, 90}}, 301},         {{{69, 72}}, 302},
};

bool OnRanges(int map, std::initializer_list<MapRange> ranges)
{
    for (const MapRange& r : ranges)
        if (map >= r.first && map <= r.last)
            return true;
    return false;
}

// The maps on which an accepted duel is refused.
bool OnNoDuelMap(int map)
{
    return OnRanges(map, {{9, 9}, {11, 23}, {32, 32}, {45, 50}, {52, 53}, {69, 72}, {82, 90}, {97, 97}});
}

bool Playing(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING;
}

void Notice(int index, int text)
{
    WorldNoticeText(index, text);
}

void NamedNotice(int index, int text, const char* name)
{
    WorldNoticeTextNames(index, text, {name});
}

bool AtGuildWar(const OBJECT_DATA& o)
{
    const USER_DATA* u = o.lpUserData;
    return u != nullptr && u->lpGuild != nullptr && u->lpGuild->WarState != 0;
}

bool SelfDefenseInUse(const OBJECT_DATA& o)
{
    for (int32_t slot : o.SelfDefense)
        if (slot >= 0)
            return true;
    return false;
}

void SendDuelAnswer(int to, uint8_t result, const char* name)
{
    uint8_t frame[17] = {0xC1, 0x11, 0xAA, 0x01, result};
    std::memcpy(frame + 7, name, strnlen(name, 10));
    ClientPacketSend(to, frame, sizeof(frame));
}

// A refusal found here reaches the user through the storage answer it would have had.
void RefuseJoin(int index, uint8_t result, uint8_t influence)
{
    const uint8_t answer[8] = {0xC1, 0x08, 0xF8, 0x04, result, influence, static_cast<uint8_t>(index >> 8),
                               static_cast<uint8_t>(index & 0xFF)};
    QuorinAnsGensJoin(answer, sizeof(answer));
}

void RefuseLeave(int index, uint8_t result)
{
    const uint8_t answer[7] = {0xC1, 0x07, 0xF8, 0x06, result, static_cast<uint8_t>(index >> 8),
                               static_cast<uint8_t>(index & 0xFF)};
    QuorinAnsGensLeave(answer, sizeof(answer));
}

// A membership the storage service could not read shows the user in no faction: joining or leaving on it would be
// judged on the wrong record. Refused, and the record is asked for again.
bool RefusedAsUnread(OBJECT_DATA& o, const char* what)
{
    if (o.lpUserData->GensInfoUnread == 0)
        return false;
    gLog.LogAddColor(LOG_RED, "[GensSystem] [%s][%s] Gens %s refused: the stored membership is not read, asked again",
                     o.AccountID, o.Name, what);
    g_GensSystem.GDReqGensInfo(&o);
    return true;
}

bool GuildMaster(const USER_DATA& u)
{
    return u.GuildNumber > 0 && u.GuildStatus == 128;
}
} // namespace

int CGDuelRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_DUEL_REQUEST>(packet, length, index, "CGDuelRequestRecv");
    if (m == nullptr || !gObjIndexInRange(index))
        return 0;
    if (rules::IsCastleSiegeServer())
        return 4;
    OBJECT_DATA& o = gObj[index];
    if (!Playing(o))
        return 9;
    const int target = m->NumberH << 8 | m->NumberL;
    if (target == index)
        return 10;
    if (gConfigread.NonPK != 0)
    {
        Notice(index, 97);
        return 3;
    }
    if (o.CloseType != 255)
        return 5;
    if (!gConfigread.DisablePenalty && g_NewPVP.IsMurderer(&o))
    {
        Notice(index, 98);
        return 6;
    }
    if (!gObjIsUserIndex(target))
    {
        gLog.LogAdd("error: %s %d (%d)", "protocol", __LINE__, target);
        return 12;
    }
    OBJECT_DATA& t = gObj[target];
    if (!gConfigread.DisablePenalty && g_NewPVP.IsMurderer(&t))
    {
        Notice(index, 99);
        return 6;
    }
    if (std::strncmp(t.Name, m->Name, 10) != 0)
    {
        Notice(index, 85);
        return 1;
    }
    if (!Playing(t) || (t.m_Option & 2) == 0)
    {
        Notice(index, 86);
        return 1;
    }
    if (AtGuildWar(o))
    {
        Notice(index, 87);
        return 14;
    }
    if (AtGuildWar(t))
    {
        Notice(index, 88);
        return 14;
    }
    if (SelfDefenseInUse(o) || SelfDefenseInUse(t))
    {
        Notice(index, 108);
        return 13;
    }
    for (const ForbiddenDuelMaps& group : kForbiddenDuelMaps)
        if (OnRanges(o.MapNumber, group.ranges) || OnRanges(t.MapNumber, group.ranges))
        {
            Notice(index, group.text);
            return 8;
        }
    if (o.m_IfState.use != 0)
    {
        Notice(index, 90);
        return 1;
    }
    if (t.m_IfState.use != 0)
    {
        NamedNotice(index, 91, t.Name);
        return 1;
    }
    const int result = g_NewPVP.RequestDuel(&o, &t);
    switch (result)
    {
    case ENEWPVP::E_SUCCESS:
        NamedNotice(index, 95, t.Name);
        gLog.LogAdd("[NewPVP] [%s][%s] Requested to Start Duel to [%s][%s]", o.AccountID, o.Name, t.AccountID,
                    t.Name);
        break;
    case ENEWPVP::E_ALREADY_DUELRESERVED:
        NamedNotice(index, 93, t.Name);
        Notice(index, 84);
        break;
    case ENEWPVP::E_ALREADY_DUELLING:
        Notice(index, 83);
        Notice(index, 84);
        break;
    case ENEWPVP::E_TARGET_DUELREQUESTED:
        NamedNotice(index, 92, t.Name);
        break;
    case ENEWPVP::E_TARGET_DUELRESERVED:
        NamedNotice(index, 93, t.Name);
        break;
    case ENEWPVP::E_TARGET_DUELLING:
        NamedNotice(index, 94, t.Name);
        break;
    default:
        break;
    }
    return result;
}

void CGDuelAnswerRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_DUEL_ANSWER>(packet, length, index, "CGDuelAnswerRecv");
    if (m == nullptr || !gObjIsUserIndex(index) || rules::IsCastleSiegeServer())
        return;
    const int requester = m->NumberH << 8 | m->NumberL;
    if (!gObjIsUserIndex(requester) || !Playing(gObj[requester]))
        return;
    OBJECT_DATA& a = gObj[index];
    OBJECT_DATA& r = gObj[requester];
    // Only the user who was asked may answer a request.
    if (r.DuelRequestTarget != index)
    {
        gLog.LogAdd("[NewPVP] [%s][%s] answered a duel request of [%s] that was not made to him", a.AccountID,
                    a.Name, r.Name);
        return;
    }
    if (a.CloseType != 255)
    {
        g_NewPVP.CancelRequest(requester, index, 0);
        SendDuelAnswer(index, 5, a.Name);
        return;
    }
    if (m->Accept == 0)
    {
        g_NewPVP.CancelRequest(requester, index, 0);
        SendDuelAnswer(index, 15, a.Name);
        return;
    }
    if (OnNoDuelMap(r.MapNumber))
    {
        g_NewPVP.CancelRequest(requester, index, 0);
        Notice(index, 125);
        Notice(requester, 125);
        SendDuelAnswer(index, 8, a.Name);
        SendDuelAnswer(requester, 8, a.Name);
        return;
    }
    const int result = g_NewPVP.AcceptDuel(&r, &a);
    if (result == ENEWPVP::E_SUCCESS)
        return;
    if (result == ENEWPVP::E_TARGET_DUELRESERVED)
        Notice(index, 96);
    else if (result == ENEWPVP::E_TARGET_DUELLING)
    {
        Notice(index, 83);
        Notice(index, 84);
    }
    SendDuelAnswer(index, static_cast<uint8_t>(result), a.Name);
    SendDuelAnswer(requester, static_cast<uint8_t>(result), a.Name);
    g_NewPVP.CancelRequest(requester, index, 0);
}

void CGGensJoinRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_GENS_JOIN>(packet, length, index, "CGGensJoinRecv");
    if (m == nullptr || !gObjIsUserNotClosing(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const USER_DATA& u = *o.lpUserData;
    if (m->Influence != GENS_INFLUENCE_DAVOZOR && m->Influence != GENS_INFLUENCE_VOROVA)
    {
        gLog.LogAddColor(LOG_RED, "[GensSystem] [%s][%s] join request for faction %d refused", o.AccountID, o.Name,
                         m->Influence);
        return;
    }
    if (RefusedAsUnread(o, "join"))
        return;
    uint8_t result = 0;
    if (g_GensSystem.IsRegisteredGens(&o))
        result = 1;
    if (o.Level < 50)
        result = 3;
    if (u.GuildNumber > 0)
        result = 4;
    if (GuildMaster(u))
        result = 5;
    if (o.PartyNumber >= 0)
        result = 6;
    if (u.lpGuild != nullptr && u.lpGuild->UnionNumber != 0)
        result = 7;
    if (u.PartyMatchingRegistered != 0)
        result = 8;
    if (result == 0)
        g_GensSystem.GDReqJoinGens(&o, m->Influence);
    else
        RefuseJoin(index, result, m->Influence);
}

void CGGensLeaveRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserNotClosing(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    const USER_DATA& u = *o.lpUserData;
    if (RefusedAsUnread(o, "leave"))
        return;
    const int influence = g_GensSystem.GetUserInfluence(&o);
    const int npc = influence == GENS_INFLUENCE_DAVOZOR ? kGensNpcDavozor : kGensNpcVorova;
    const bool atNpc = gObjIndexInRange(o.TargetNpcNumber) && gObj[o.TargetNpcNumber].Class == npc;
    if (!atNpc)
        return RefuseLeave(index, 3);
    if (GuildMaster(u))
        return RefuseLeave(index, 2);
    if (influence == 0)
        return RefuseLeave(index, 1);
    if (u.PartyMatchingRegistered != 0)
        return RefuseLeave(index, 4);
    g_GensSystem.GDReqLeaveGens(&o);
}
