#include "world/handlers/client/party_requests.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/ticks.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/links/matching_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/party_senders.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_operations.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/social/new_pvp.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr uint32_t kPartyWindow = 2;
constexpr int kBuffWatcher = 98;

#pragma pack(push, 1)
struct PMSG_PARTYREQUEST // 40
{
    PBMSG_HEAD h;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_PARTYREQUEST) == 5);

struct PMSG_PARTYREQUESTRESULT // 41
{
    PBMSG_HEAD h;
    uint8_t Result;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_PARTYREQUESTRESULT) == 6);

struct PMSG_PARTYDELUSER // 43; a matched party's member name follows in 11 bytes
{
    PBMSG_HEAD h;
    uint8_t Number;
};
static_assert(sizeof(PMSG_PARTYDELUSER) == 4);
constexpr int kLeaveWithName = sizeof(PMSG_PARTYDELUSER) + 11;

#pragma pack(pop)

bool Playing(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.CloseCount < 1;
}

bool OnMaps(const OBJECT_DATA& o, int first, int last)
{
    return o.MapNumber >= first && o.MapNumber <= last;
}

bool InMatching(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->PartyMatchingRegistered != 0;
}

void SendLeft(int index, uint8_t matched)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x43, matched};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendResult(int index, uint8_t code)
{
    GCPartyResultSend(index, code);
}

void SendText(int index, int text)
{
    WorldNoticeText(index, text);
}

// Names of 10 bytes may fill their field without a terminator.
void SendNamedText(int index, int text, const char* name)
{
    const std::string terminated(name, strnlen(name, 10));
    WorldNoticeTextNames(index, text, {terminated.c_str()});
}

bool PendingPartyWindow(const OBJECT_DATA& o)
{
    return o.m_IfState.use != 0 && o.m_IfState.type == kPartyWindow;
}

void ClosePending(OBJECT_DATA& o)
{
    o.PartyRequestPartner = -1;
    if (PendingPartyWindow(o))
        o.m_IfState.use = 0;
}

// The requester may ask others in only as his party's leader.
bool LeadsOrAlone(const OBJECT_DATA& o)
{
    if (o.PartyNumber < 0)
        return true;
    const PARTY_DATA* p = gParty.Get(o.PartyNumber);
    return p != nullptr && (p->Number[0] == o.m_Index || p->DbNumber[0] == o.DBNumber);
}

// Empties a member's slot and tells him; the party's PK figures follow.
void DropMember(int partyNumber, int slot, int index)
{
    gParty.DelMemberBySlot(partyNumber, slot);
    if (gObjIndexInRange(index))
        gObj[index].PartyNumber = -1;
    gParty.UpdatePkPartyPenalty(partyNumber);
    SendLeft(index, 0);
}

bool AtGuildWar(const OBJECT_DATA& o)
{
    const USER_DATA* u = o.lpUserData;
    return u != nullptr && u->lpGuild != nullptr && u->lpGuild->WarState != 0 && o.GuildWarMark != 0;
}

void Dissolve(int partyNumber)
{
    PARTY_DATA* p = gParty.Get(partyNumber);
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int member = p->Number[slot];
        if (member < 0)
            continue;
        gParty.DelMemberBySlot(partyNumber, slot);
        if (!gObjIndexInRange(member))
            continue;
        gObj[member].PartyNumber = -1;
        SendLeft(member, InMatching(gObj[member]) ? 1 : 0);
    }
    gParty.DestroyParty(partyNumber);
}
} // namespace

void CGPartyRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_PARTYREQUEST>(packet, length, index, "CGPartyRequestRecv");
    if (m == nullptr || !gObjIsUserIndex(index))
        return;
    const int target = m->NumberH << 8 | m->NumberL;
    if (!gObjIndexInRange(target) || !PacketCheckTime(index))
        return;
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA& t = gObj[target];
    if (!Playing(t))
        return SendResult(index, 3);
    if (o.CloseCount >= 0 || t.CloseCount >= 0)
        return SendResult(index, 0);
    if (InMatching(t))
        return SendResult(index, 9);
    if (gObjIsUserIndex(o.DuelPartner) || gObjIsUserIndex(t.DuelPartner))
        return SendText(index, 315);
    if (gObjHasBuffEffect(&o, kBuffWatcher))
        return SendText(index, 316);
    if (OnMaps(o, 18, 23) || o.MapNumber == 53)
        return SendText(index, 116);
    if (OnMaps(o, 45, 50))
        return SendText(index, 291);
    if (o.MapNumber == 97)
        return SendText(index, 573);
    gLog.LogAdd("Party result : %d %d %d %d", o.CloseCount, t.CloseCount, o.Connected.Value(), t.Connected.Value());
    gLog.LogAdd("%s %s", o.Name, t.Name);
    if (o.m_IfState.use != 0 || t.m_IfState.use != 0)
        return SendResult(index, 0);
    if ((t.m_Option & 1) == 0)
        return SendResult(index, 1);
    if (!LeadsOrAlone(o))
        return SendResult(index, 0);
    if (o.PartyRequestPartner >= 0)
        return;
    if (t.PartyNumber >= 0)
        return SendResult(index, 4);
    if (t.PartyRequestPartner >= 0)
        return SendResult(index, 0);
    if (g_GensSystem.CanJoinPartyWhileOppositeGens == 0 &&
        g_GensSystem.GetUserInfluence(&o) != g_GensSystem.GetUserInfluence(&t))
        return SendResult(index, 6);
    if (g_GensSystem.CanCreatePartyOnBattleZone == 0 && g_GensSystem.IsMapBattleZone(o.MapNumber))
        return SendResult(index, 7);
    const int guildO = o.lpUserData != nullptr ? o.lpUserData->GuildNumber : 0;
    const int guildT = t.lpUserData != nullptr ? t.lpUserData->GuildNumber : 0;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && guildO != guildT && g_AcheronGuardianEvent.PlayFlag == 0)
        return SendText(index, 522);
    if (o.lpUserData != nullptr && o.lpUserData->LastManStandingEntry != 0)
        return SendText(index, 523);
    if (t.lpUserData != nullptr && t.lpUserData->LastManStandingEntry != 0)
        return SendText(index, 524);
    const uint32_t now = GetTickCount();
    for (OBJECT_DATA* side : {&o, &t})
    {
        side->m_IfState.use = 1;
        side->m_IfState.state = 0;
        side->m_IfState.type = kPartyWindow;
        side->RequestTick = now;
    }
    o.TargetNumber = static_cast<int16_t>(target);
    t.TargetNumber = static_cast<int16_t>(index);
    o.PartyRequestPartner = target;
    const uint8_t frame[5] = {0xC1, 0x05, 0x40, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
    ClientPacketSend(target, frame, sizeof(frame));
}

void CGPartyRequestResultRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_PARTYREQUESTRESULT>(packet, length, index, "CGPartyRequestResultRecv");
    if (m == nullptr || !PacketCheckTime(index))
        return;
    const int requester = m->NumberH << 8 | m->NumberL;
    if (!gObjIndexInRange(requester) || !gObjIsUserIndex(index) || !Playing(gObj[index]))
        return;
    OBJECT_DATA& a = gObj[index];
    OBJECT_DATA& r = gObj[requester];
    if (!Playing(r))
    {
        SendResult(index, 4);
        ClosePending(a);
        return;
    }
    if (InMatching(a))
        return SendResult(index, 9);
    bool refused = true;
    if (r.MapNumber != a.MapNumber)
        SendResult(requester, 0);
    else if (a.MapNumber == 97)
    {
        SendText(index, 573);
        SendResult(requester, 0);
    }
    else if (OnMaps(a, 18, 23) || a.MapNumber == 53)
    {
        SendText(index, 116);
        SendResult(requester, 0);
    }
    else if (m->Result == 0)
        SendResult(requester, 1);
    else if (!PendingPartyWindow(r))
        SendResult(requester, 0);
    else
        refused = false;
    if (!refused && PendingPartyWindow(a))
    {
        if (r.PartyNumber < 0)
            r.PartyNumber = gParty.CreateParty(requester, r.DBNumber, r.Level);
        if (r.PartyNumber >= 0)
        {
            const int added = gParty.AddMember(r.PartyNumber, index, a.DBNumber, a.Level);
            if (added == -1)
            {
                SendResult(requester, 2);
                SendResult(index, 2);
            }
            else if (added == -2)
                SendNamedText(index, 21, a.Name);
            else if (added >= 0)
            {
                a.PartyNumber = r.PartyNumber;
                const bool field = gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && a.lpUserData != nullptr;
                SendNamedText(requester, 20, field ? a.lpUserData->BattleCoreName : a.Name);
                SendNamedText(index, 20, r.Name);
                gParty.LogPartyMembers(r.PartyNumber);
                if (InMatching(r))
                    GDReqAcceptMemberJoin(requester, 1, r.Name, a.Name, 0, index);
            }
        }
    }
    ClosePending(r);
    ClosePending(a);
    if (r.PartyNumber >= 0 && gParty.IsParty(r.PartyNumber))
        GCPartyListSendAllMembers(r.PartyNumber);
}

void CGPartyLeaveRecv(const uint8_t* packet, int length, int index, bool byRequest)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const auto* m = ClientFrameAs<PMSG_PARTYDELUSER>(packet, length, index, "CGPartyLeaveRecv");
    if (m == nullptr)
        return;
    int slot = m->Number;
    if (InMatching(o))
    {
        if (byRequest && length < kLeaveWithName)
        {
            gLog.LogAddColor(LOG_RED, "error-L2 : [CGPartyLeaveRecv] frame of %d bytes is shorter than its %d [%d]",
                             length, kLeaveWithName, index);
            return;
        }
        char name[11] = {};
        std::memcpy(name, byRequest ? reinterpret_cast<const char*>(packet + sizeof(PMSG_PARTYDELUSER)) : o.Name, 10);
        if (byRequest)
            GDReqDeletePartyUser(index, name);
        if (!gParty.IsParty(o.PartyNumber) || gParty.GetMemberSlotByName(o.PartyNumber, name, slot) == 0)
            return;
    }
    const int party = o.PartyNumber;
    if (party < 0)
    {
        gLog.LogAdd("No Party %s %s", o.AccountID, o.Name);
        return;
    }
    PARTY_DATA* p = gParty.Get(party);
    if (slot < 0 || slot > 4 || p == nullptr || p->Count == 0 || p->Number[slot] < 0)
    {
        gLog.LogAdd("User Not found");
        return;
    }
    // Only the leader may take someone else out; a member may take out only himself.
    if (p->Number[slot] != index && p->Number[0] != index)
    {
        gLog.LogAdd("[Party] [%s][%s] may not remove slot %d of party %d", o.AccountID, o.Name, slot, party);
        return;
    }
    const int member = p->Number[slot];
    if (!gObjIndexInRange(member))
    {
        gLog.LogAdd("User Not found");
        return;
    }
    OBJECT_DATA& leaving = gObj[member];
    if (slot == 0 && p->Count >= 3)
    {
        DropMember(party, 0, member);
        gParty.PromoteFirstMember(party);
        GCPartyListSendAllMembers(party);
        gLog.LogAdd("PartyMember Count(%d) : Party Out. [%s][%s]", p->Count, leaving.AccountID, leaving.Name);
        return;
    }
    if (OnMaps(leaving, 82, 90) || OnMaps(leaving, 69, 72))
        return;
    if (AtGuildWar(leaving))
        return SendText(member, 584);
    if (slot == 0)
        for (int s = 1; s < MAX_PARTY_MEMBERS; ++s)
            if (p->Number[s] >= 0 && gObjIndexInRange(p->Number[s]) && AtGuildWar(gObj[p->Number[s]]))
                return SendText(member, 584);
    if (p->Count < 3)
    {
        if (OnMaps(leaving, 45, 50) || OnMaps(leaving, 98, 99))
        {
            DropMember(party, slot, member);
            if (slot == 0)
                gParty.PromoteFirstMember(party);
            GCPartyListSendAllMembers(party);
            return;
        }
        Dissolve(party);
        return;
    }
    DropMember(party, slot, member);
    GCPartyListSendAllMembers(party);
}

void gObjPartyLeaveOnClose(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const PARTY_DATA* p = gParty.Get(o.PartyNumber);
    if (p == nullptr || p->Count == 0)
        return;
    const int slot = gParty.GetMemberSlot(o.PartyNumber, index, o.DBNumber);
    if (slot < 0 || p->Number[slot] != index || p->DbNumber[slot] != o.DBNumber)
        return;
    const uint8_t frame[4] = {0xC1, 0x04, 0x43, static_cast<uint8_t>(slot)};
    CGPartyLeaveRecv(frame, sizeof(frame), index, false);
}
