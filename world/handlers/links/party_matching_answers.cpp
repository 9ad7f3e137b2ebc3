// The extended storage service's answers of party matching (head A4): passed on to the client as head
// EF, and the local party changes of a matching party whose members may play on several servers.
#include "world/handlers/links/party_matching_answers.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/link_text.h"
#include "world/wire/links/matching_frames.h"
#include "world/wire/links/matching_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/party_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kListingSize = 84;
constexpr int kMaxListings = 6;
constexpr int kApplicantSize = 16;
constexpr int kMaxApplicants = 10;
constexpr int kMemberEntrySize = 28;
constexpr int kMemberEntries = 5;
constexpr int kPartyEntrySize = 40;
constexpr const char* kSource = "party_matching_answers";

template <class T>
void Put(uint8_t* out, int at, T v)
{
    std::memcpy(out + at, &v, sizeof v);
}

OBJECT_DATA* Player(int index, int line)
{
    return MatchingUserCheck(index, kSource, line) ? &gObj[index] : nullptr;
}

USER_DATA& UserOf(OBJECT_DATA& o)
{
    static USER_DATA none;
    return o.lpUserData != nullptr ? *o.lpUserData : none;
}

void SendResult(OBJECT_DATA& o, uint8_t sub, int32_t result, const char* line)
{
    uint8_t out[8] = {0xC1, 0x08, 0xEF, sub};
    Put(out, 4, result);
    ClientPacketSend(o.m_Index, out, sizeof out);
    gLog.LogAdd(line, o.Name, result);
}

void LeaveMatching(USER_DATA& u)
{
    u.PartyMatchingRegistered = 0;
    u.PartyMatchingLeader = 0;
    u.PartyMatchingNumber = -1;
}

void SendRelayResult(int index, uint8_t result, uint8_t flag)
{
    const uint8_t out[6] = {0xC1, 0x06, 0xEF, 0x07, result, flag};
    ClientPacketSend(index, out, sizeof out);
}

// The number of members in the party (slots in use).
int MemberCount(int party)
{
    int count = 0;
    for (int slot = 0; slot < kMemberEntries; ++slot)
        count += gParty.GetMemberIndex(party, slot) >= 0 ? 1 : 0;
    return count;
}

// The user leaves his local party; the party goes when it is then empty or invalid.
void LeaveLocalParty(OBJECT_DATA& o)
{
    const int party = o.PartyNumber;
    if (gParty.IsParty(party))
    {
        gParty.DelPartyMember(party, o.m_Index, o.DBNumber, 1);
        if (!gParty.IsParty(party) || MemberCount(party) == 0)
            gParty.DestroyParty(party);
    }
    o.PartyNumber = -1;
}
} // namespace

void QuorinAnsRegWantedPartyMember(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    const int32_t result = MatchingI32(frame, 8);
    if (result == 0)
    {
        UserOf(*o).PartyMatchingRegistered = 1;
        UserOf(*o).PartyMatchingLeader = 1;
    }
    SendResult(*o, 0x00, result, "[PMATCHING][GC][0xEF][0x00] (%s) resultCode:%d ");
    if (result != 0 || !gParty.IsParty(o->PartyNumber))
        return;
    const int count = MemberCount(o->PartyNumber);
    for (int slot = 1; slot < count; ++slot)
    {
        const int member = gParty.GetMemberIndex(o->PartyNumber, slot);
        if (!gObjIsUserIndex(member) || gObj[member].Type != OBJ_USER)
            continue;
        GDReqAcceptMemberJoin(o->m_Index, 0, o->Name, gObj[member].Name, 0, member);
        gLog.LogAdd("[PMATCHING][GD][0xA4][0x05] LeaderName:%s, MemberName:%s ", o->Name, gObj[member].Name);
    }
}

void QuorinAnsPartyMatchingList(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 8), __LINE__);
    if (o == nullptr)
        return;
    const int32_t count = MatchingI32(frame, 12);
    if (!MatchingHoldsEntries(size, 28, count, kMaxListings, kListingSize, "QuorinAnsPartyMatchingList"))
        return;
    std::vector<uint8_t> out =
        MatchingClientList(0xEF, 0x01, 24, frame + 28, count, kMaxListings, kListingSize, kListingSize);
    Put(out.data(), 8, count);
    Put(out.data(), 12, MatchingI32(frame, 16));
    Put(out.data(), 16, MatchingI32(frame, 20));
    Put(out.data(), 20, MatchingI32(frame, 24));
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
    gLog.LogAdd("[PMATCHING][GC][0xEF][0x01] (%s) resultCode:%d ", o->Name, MatchingI32(frame, 24));
}

void QuorinAnsJoinMemberPartyMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    const int32_t result = MatchingI32(frame, 8);
    if (result == 0)
        UserOf(*o).PartyMatchingRegistered = 1;
    SendResult(*o, 0x02, result, "[PMATCHING][GC][0xEF][0x02] (%s) resultCode:%d ");
}

void QuorinAnsJoinMemberStateList(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    uint8_t out[24] = {0xC1, 0x18, 0xEF, 0x03};
    Put(out, 4, MatchingI32(frame, 8));
    Put(out, 8, static_cast<int32_t>(frame[12]) + 1);
    std::memcpy(out + 12, frame + 13, 10);
    ClientPacketSend(o->m_Index, out, sizeof out);
    gLog.LogAdd("[PMATCHING][GC][0xEF][0x03] (%s) resultCode:%d ", o->Name, MatchingI32(frame, 8));
}

void QuorinAnsJoinMemberStateListLeader(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 8), __LINE__);
    if (o == nullptr)
        return;
    const int32_t count = MatchingI32(frame, 12);
    if (!MatchingHoldsEntries(size, 20, count, kMaxApplicants, kApplicantSize, "QuorinAnsJoinMemberStateListLeader"))
        return;
    std::vector<uint8_t> out =
        MatchingClientList(0xEF, 0x04, 16, frame + 20, count, kMaxApplicants, kApplicantSize, kApplicantSize);
    Put(out.data(), 8, count);
    Put(out.data(), 12, MatchingI32(frame, 16));
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
    gLog.LogAdd("[PMATCHING][GC][0xEF][0x04] (%s) resultCode:%d ", o->Name, MatchingI32(frame, 16));
}

void QuorinAnsAcceptMemberJoin(const uint8_t* frame, int /*size*/)
{
    if (frame[18] != 0)
        return;
    const bool forMember = frame[17] != 0;
    OBJECT_DATA* o = Player(MatchingI32(frame, forMember ? 12 : 8), __LINE__);
    if (o == nullptr)
        return;
    const uint8_t accept = frame[16];
    if (forMember && accept == 0)
        UserOf(*o).PartyMatchingRegistered = 0;
    uint8_t out[24] = {0xC1, 0x18, 0xEF, 0x05};
    std::memcpy(out + 4, frame + 19, 10);
    out[15] = accept;
    out[16] = forMember ? 1 : 0;
    Put(out, 20, MatchingI32(frame, 4));
    ClientPacketSend(o->m_Index, out, sizeof out);
    gLog.LogAdd(forMember ? "[PMATCHING][GC][0xEF][0x05] (%s/Member) resultCode:%d "
                          : "[PMATCHING][GC][0xEF][0x05] (%s/Leader) resultCode:%d ",
                o->Name, MatchingI32(frame, 4));
}

void QuorinAnsCancelPartyMatching(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 8), __LINE__);
    if (o == nullptr)
        return;
    const int32_t result = MatchingI32(frame, 12);
    if (result == 0)
    {
        if (!gParty.IsParty(o->PartyNumber))
        {
            const uint8_t ended[4] = {0xC1, 0x04, 0x43, 0x00};
            ClientPacketSend(o->m_Index, ended, sizeof ended);
        }
        else
            GCPartyListSend(o->m_Index);
        LeaveMatching(UserOf(*o));
        UserOf(*o).PartyMatchingCount = 0;
    }
    uint8_t out[12] = {0xC1, 0x0C, 0xEF, 0x06};
    Put(out, 4, static_cast<int32_t>(frame[4]));
    Put(out, 8, result);
    ClientPacketSend(o->m_Index, out, sizeof out);
    gLog.LogAdd("[PMATCHING][GC][0xEF][0x06] (%s) resultCode:%d ", o->Name, result);
}

void QuorinAnsDeletePartyUser(const uint8_t* frame, int /*size*/)
{
    if (MatchingI32(frame, 16) == 0)
        return;
    OBJECT_DATA* o = Player(MatchingI32(frame, 8), __LINE__);
    if (o == nullptr)
        return;
    if (MatchingI32(frame, 12) == 0)
        LeaveMatching(UserOf(*o));
    gLog.LogAdd("[PMATCHING][0xA4][0x07][DeleteUser] targetName => %s ", o->Name);
}

void QuorinAnsNewApplicantNotice(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    const uint8_t out[4] = {0xC1, 0x04, 0xEF, 0x08};
    ClientPacketSend(o->m_Index, out, sizeof out);
    gLog.LogAdd("[PMATCHING][GC][0xEF][0x08] (%s)", o->Name);
}

void QuorinAnsFixAddPartyMember(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* leader = Player(MatchingI32(frame, 4), __LINE__);
    OBJECT_DATA* member = Player(MatchingI32(frame, 8), __LINE__);
    if (leader == nullptr || member == nullptr)
        return;
    if (!gParty.IsParty(leader->PartyNumber))
        leader->PartyNumber = gParty.CreateParty(leader->m_Index, leader->DBNumber, leader->Level);
    // A party joined through matching is a matching party, also one the leader had before.
    if (PARTY_DATA* party = gParty.Get(leader->PartyNumber))
        party->Matching = 1;
    const int added = gParty.AddMember(leader->PartyNumber, member->m_Index, member->DBNumber, member->Level);
    if (added >= 0)
    {
        member->PartyNumber = leader->PartyNumber;
        gParty.LogPartyMembers(leader->PartyNumber);
    }
    else if (added == -1)
    {
        const uint8_t full[4] = {0xC1, 0x04, 0x41, 0x02};
        ClientPacketSend(leader->m_Index, full, sizeof full);
        ClientPacketSend(member->m_Index, full, sizeof full);
    }
}

void QuorinAnsPartyMatchingMemberList(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    USER_DATA& u = UserOf(*o);
    const int32_t count = MatchingI32(frame, 8);
    const int32_t number = MatchingI32(frame, 12);
    u.PartyMatchingRegistered = 1;
    if (u.PartyMatchingLeader == 1 && gParty.IsParty(o->PartyNumber))
    {
        // The "matching party full" refusal of the party table reads this count.
        if (PARTY_DATA* party = gParty.Get(o->PartyNumber))
            party->MatchingValue = count;
        u.PartyMatchingCount = count;
    }
    if (count == 0 && u.PartyMatchingLeader != 1)
    {
        u.PartyMatchingRegistered = 0;
        if (gParty.IsParty(o->PartyNumber))
            LeaveLocalParty(*o);
        const uint8_t ended[4] = {0xC1, 0x04, 0x43, 0x01};
        ClientPacketSend(o->m_Index, ended, sizeof ended);
    }
    gLog.LogAdd("[PMATCHING][GC][0x42]Send to %s", o->Name);
    const int entries = std::min(kMemberEntries, (size - 16) / kMemberEntrySize);
    std::vector<uint8_t> out(5, 0);
    // The leader's name is the first entry's: a list that carries no entry names none.
    const std::string first = entries > 0 ? FieldText(reinterpret_cast<const char*>(frame + 16 + 8), 10) : "";
    for (int i = 0; i < entries; ++i)
    {
        const uint8_t* e = frame + 16 + i * kMemberEntrySize;
        if (MatchingI32(e, 0) != 1)
            continue;
        uint8_t entry[kPartyEntrySize] = {};
        std::memcpy(entry, e + 8, 10);
        entry[10] = static_cast<uint8_t>(i);
        Put(entry, 24, MatchingI32(e, 24));
        const int index = MatchingI32(e, 20);
        const bool here = MatchingI32(e, 4) != 0 && gObjIsUserIndex(index) && gObj[index].Type == OBJ_USER;
        int32_t life = 0, maxLife = 0, mana = 0, maxMana = 0;
        if (here)
        {
            OBJECT_DATA& m = gObj[index];
            Put(entry, 12, static_cast<uint16_t>(m.MapNumber));
            entry[14] = static_cast<uint8_t>(m.X);
            entry[15] = static_cast<uint8_t>(m.Y);
            life = static_cast<int32_t>(m.Life);
            maxLife = static_cast<int32_t>(m.MaxLife + m.AddLife);
            mana = static_cast<int32_t>(m.Mana);
            maxMana = static_cast<int32_t>(m.MaxMana + m.AddMana);
            entry[36] = static_cast<uint8_t>(m.Connected & 0xFF);
            UserOf(m).PartyMatchingNumber = number;
            GCPartyMemberBuffListSend(&m);
        }
        Put(entry, 16, life);
        Put(entry, 20, maxLife);
        Put(entry, 28, mana);
        Put(entry, 32, maxMana);
        gLog.LogAdd("[PMATCHING][GC][0x42] PartyMember:%s LeaderName:%s, IsCurrentServer:%d (%d/%d life)(%d/%d mana)",
                    FieldText(reinterpret_cast<const char*>(entry), 10).c_str(), first.c_str(), here ? 1 : 0, life,
                    maxLife, mana, maxMana);
        out.insert(out.end(), entry, entry + kPartyEntrySize);
    }
    gLog.LogAdd("[PMATCHING][GC][0x42] = END = ");
    out[0] = 0xC1;
    out[1] = static_cast<uint8_t>(out.size());
    out[2] = 0x42;
    out[3] = 0;
    out[4] = static_cast<uint8_t>(count);
    ClientPacketSend(o->m_Index, out.data(), static_cast<int>(out.size()));
}

void QuorinAnsPartyMatchingChat(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    const USER_DATA& u = UserOf(*o);
    if (u.PartyMatchingRegistered == 0 || MatchingI32(frame, 8) != u.PartyMatchingNumber)
        return;
    uint8_t out[75] = {0xC1, 75, 0x00};
    std::memcpy(out + 3, frame + 75, 10);
    std::memcpy(out + 13, frame + 12, 62);
    ClientPacketSend(o->m_Index, out, sizeof out);
}

void QuorinAnsSwapLeader(const uint8_t* frame, int /*size*/)
{
    const int oldLeader = MatchingI32(frame, 4);
    const int newLeader = MatchingI32(frame, 8);
    int32_t result = MatchingI32(frame, 12);
    const int32_t kind = MatchingI32(frame, 16);
    if (oldLeader < 0 || newLeader < 0)
    {
        gLog.LogAdd("[PMATCHING_R][QuorinAnsSwapLeader] Invalid Index OldLeaderIdx:%d, NewLeaderIdx:%d", oldLeader,
                    newLeader);
        return;
    }
    const bool oldPlaying = gObjIsUserNotClosing(oldLeader);
    int party = -1;
    if (result != 1)
    {
        if (kind == 0 && oldPlaying)
            SendRelayResult(oldLeader, static_cast<uint8_t>(result), 0);
    }
    else if (kind == 0)
    {
        party = gObjIndexInRange(newLeader) ? gObj[newLeader].PartyNumber : -1;
        int slot = -1;
        for (int s = 0; gParty.IsParty(party) && s < kMemberEntries && slot < 0; ++s)
        {
            const int member = gParty.GetMemberIndex(party, s);
            if (gObjIndexInRange(member) && SameName(gObj[member].Name, gObj[newLeader].Name, 10))
                slot = s;
        }
        if (slot < 0 || !gParty.SwapLeader(party, slot))
            result = 0;
        if (oldPlaying)
            SendRelayResult(oldLeader, static_cast<uint8_t>(result), 0);
    }
    else if (kind == 1)
    {
        party = gObjIndexInRange(oldLeader) ? gObj[oldLeader].PartyNumber : -1;
        if (gParty.IsParty(party))
        {
            for (int s = 1; s < kMemberEntries; ++s)
            {
                const int member = gParty.GetMemberIndex(party, s);
                if (!gObjIndexInRange(member))
                    continue;
                gParty.DelPartyMember(party, member, gObj[member].DBNumber, 1);
                gObj[member].PartyNumber = -1;
            }
            gParty.DestroyParty(party);
            if (oldPlaying)
            {
                gObj[oldLeader].PartyNumber = -1;
                SendRelayResult(oldLeader, 1, 0);
            }
        }
    }
    else if (kind == 2 && gObjIsUserNotClosing(newLeader))
        SendRelayResult(newLeader, 1, 1);
    gLog.LogAdd("[PMATCHING_R][QuorinAnsSwapLeader] PNum:%d, OldLeaderIdx:%d, NewLeaderIdx:%d, Result:%d, Type:%d",
                party, oldLeader, newLeader, result, kind);
}

void QuorinAnsPartyMatchingNotice(const uint8_t* frame, int /*size*/)
{
    OBJECT_DATA* o = Player(MatchingI32(frame, 4), __LINE__);
    if (o == nullptr)
        return;
    uint8_t out[16] = {0xC1, 0x10, 0xEF, 0x10};
    out[4] = frame[8];
    std::memcpy(out + 5, frame + 9, 10);
    out[15] = frame[19];
    ClientPacketSend(o->m_Index, out, sizeof out);
    gLog.LogAdd("[PMATCHING][GC][0xEF][0x10] (%s)", o->Name);
}
