// The doppelganger's entry: the NPC's time to the next opening, a party leader's request, registration into
// a party slot, the countdown's move into the room, and the ways members and parties leave again.
#include "world/events/instanced/doppelganger.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/economy/personal_store.h"
#include "world/economy/vuziruv_case.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kTicketCode = ItemCode(14, 111);
constexpr int kEntryGate = 345;
constexpr int kExitGate = 503;
constexpr int kWindowInterface = 12;
constexpr uint8_t kRewardStorage = 2;
constexpr uint8_t kRewardSource = 4;

bool HoldsTicket(int index, int position)
{
    const OBJECT_DATA& o = gObj[index];
    return position >= 0 && position < INVENTORY_POSITIONS && o.pInventory != nullptr &&
           o.pInventory[position].IsItem() && o.pInventory[position].m_Code == kTicketCode;
}

// The room of a level plus master level: the first entry-level band that holds it, -1 none.
int RoomOfLevel(const CDoppelGangerEventInfo& info, int total)
{
    for (const DoppelgangerEntryLevel& band : info.EntryLevels)
        if (band.Min <= total && total <= band.Max && !(band.Min == 0 && band.Max == 0))
            return band.Room;
    return -1;
}
}

void CDoppelGangerRenewal::SendEnterResult(int index, int result, const char* name)
{
    uint8_t frame[16] = {0xC1, 0x10, 0xBF, 0x0E, static_cast<uint8_t>(result)};
    if (name != nullptr)
        std::memcpy(frame + 5, name, strnlen(name, 10)); // ten characters; byte 15 stays the terminating zero
    ClientPacketSend(index, frame, sizeof frame);
}

void CDoppelGangerRenewal::GCEventFailSend(int index, int code)
{
    if (!gObjIndexInRange(index))
        return;
    const uint8_t frame[12] = {0xC1, 0x0C, 0xBF, 0x13, static_cast<uint8_t>(code)};
    ClientPacketSend(index, frame, sizeof frame);
    gLog.LogAdd("[DoppelgangerRenewal] Event fail (%d) [%s][%s]", code, gObj[index].AccountID, gObj[index].Name);
}

void CDoppelGangerRenewal::GCWaitingZoneSend(int index, int mode)
{
    if (!gObjIndexInRange(index))
        return;
    const int slot = gObj[index].DoppelgangerSlot;
    if (slot < 0 || slot >= DOPPELGANGER_SLOTS)
        return;
    const DoppelgangerZone& z = PosInfo.Waiting[slot];
    const uint8_t frame[11] = {0xC1, 0x0B, 0x46, 0, 4, static_cast<uint8_t>(mode), 1, z.StartX, z.StartY, z.EndX, z.EndY};
    ClientPacketSend(index, frame, sizeof frame);
}

int CDoppelGangerRenewal::EnterDoppelganger(int user, int ticketOffset)
{
    if (!gObjIsUserIndex(user) || gObj[user].Type != OBJ_USER)
        return 0;
    OBJECT_DATA& o = gObj[user];
    const bool limited = g_EventMapPointIntegration.LimitApplies(EVENT_MAP_DOPPELGANGER);
    const int limit = g_EventMapPointIntegration.Doppelganger.Limit;
    if (limited)
    {
        if (o.EventMapPoints > 0)
            o.EventMapPoints = 0;
        if (o.EnterCount.Doppelganger >= limit)
        {
            SendEnterResult(user, 11, o.Name);
            gLog.LogAdd("[DoppelgangerRenewal] EnterCountLimit Over Name:[%s],result:[%d], Count:[%d]", o.Name, 11,
                        o.EnterCount.Doppelganger);
            return 0;
        }
        if (o.EnterCount.Loaded == 0)
        {
            g_EventMapPointIntegration.Get_EventMapEnterCount(user);
            SendEnterResult(user, 10, o.Name);
            gLog.LogAdd("[DoppelgangerRenewal] EnterCountLimit DB Info Not Received [Name]:%s,[result]:%d", o.Name, 10);
            return 0;
        }
    }
    auto refuse = [&](int result) {
        SendEnterResult(user, result);
        gLog.LogAdd("[DoppelgangerRenewal] Enter fail [Name]:%s,[result]:%d", o.Name, result);
        return 0;
    };
    if (o.PartyNumber < 0)
    {
        SendEnterResult(user, 7);
        gLog.LogAdd("[DoppelgangerRenewal] Enter fail (PartyNubmer is %d)[Name]:%s,[result]:%d", o.PartyNumber,
                    o.Name, 7);
        return 0;
    }
    const PARTY_DATA* party = gParty.Get(o.PartyNumber);
    if (party == nullptr || party->Count < 2)
        return refuse(7);
    const int members = std::min(party->Count, MAX_PARTY_MEMBERS);
    int room = -1;
    for (int i = 0; i < members; ++i)
    {
        const int m = party->Number[i];
        if (!gObjIndexInRange(m))
            return refuse(8);
        const int memberRoom = RoomOfLevel(EventInfo, gObj[m].Level + gObj[m].mLevel);
        // A level no band holds has no room: refused as a mixed party would be.
        if (memberRoom < 0 || (i > 0 && memberRoom != room))
            return refuse(8);
        room = memberRoom;
    }
    DoppelgangerRoom& r = rooms_[room];
    for (const DoppelgangerPartySlot& s : r.Slots)
        if (s.Registered != 0 && s.PartyNumber == o.PartyNumber)
            return refuse(9);
    // Registration is open in READY only: later a party would count as registered without ever being moved in.
    if (r.State != DG_STATE_READY)
        return refuse(6);
    if (party->PartyPkLevel >= 5)
        return refuse(3);
    for (int i = 0; i < members; ++i)
    {
        const int m = party->Number[i];
        OBJECT_DATA& member = gObj[m];
        if (member.Connected < PLAYER_PLAYING)
        {
            gLog.LogAdd("[DoppelgangerRenewal] Internal Error Index:%d,nUserIndex:%d,acc:%s,Name:%s", m, user,
                        o.AccountID, o.Name);
            return 0;
        }
        if (!limited)
            continue;
        if (member.EnterCount.Loaded == 0)
        {
            g_EventMapPointIntegration.Get_EventMapEnterCount(m);
            SendEnterResult(m, 10, member.Name);
            SendEnterResult(user, 10, member.Name);
            gLog.LogAdd("[DoppelgangerRenewal] EnterCountLimit DB Info Not Received [Name]:%s,[result]:%d",
                        member.Name, 10);
            return 0;
        }
        if (member.EnterCount.Doppelganger >= limit)
        {
            SendEnterResult(m, 11, member.Name);
            SendEnterResult(user, 11, member.Name);
            gLog.LogAdd("[DoppelgangerRenewal] EnterCountLimit Over [Name]:%s,[result]:%d, Count:[%d]", member.Name,
                        11, member.EnterCount.Doppelganger);
            return 0;
        }
    }
    for (int i = 0; i < members; ++i)
    {
        const OBJECT_DATA& member = gObj[party->Number[i]];
        if (member.Type != OBJ_USER || member.Connected != PLAYER_PLAYING ||
            (member.m_IfState.use != 0 && member.m_IfState.type != kWindowInterface))
            return 0;
    }
    const int position = ticketOffset + INVENTORY_BAG_START;
    if (!HoldsTicket(user, position))
        return refuse(1);
    if (AddParty(room, o.PartyNumber) == 0)
        return refuse(2);
    for (DoppelgangerPartySlot& s : r.Slots)
    {
        if (s.Registered == 0 || s.PartyNumber != o.PartyNumber)
            continue;
        s.Requester = user;
        s.Countdown = 5;
        s.CountdownTick = GetTickCount();
        s.Entered = 0;
        s.TicketPosition = static_cast<uint8_t>(position);
        for (const DoppelgangerMember& m : s.Members)
            if (gObjIndexInRange(m.Index))
                SendEnterResult(m.Index, 9);
        break;
    }
    return 1;
}

int CDoppelGangerRenewal::FindFreePartySlot(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    CsLock lock(r.RoomLock);
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
        if (r.Slots[slot].Registered == 0)
            return slot;
    return -1;
}

int CDoppelGangerRenewal::AddParty(int room, int partyNumber)
{
    DoppelgangerRoom& r = rooms_[room];
    if (r.PartyCount > 4)
        return 0;
    const PARTY_DATA* party = gParty.Get(partyNumber);
    if (party == nullptr)
        return 0;
    CsLock lock(EventLock);
    const int slot = FindFreePartySlot(room);
    if (slot < 0)
        return 0;
    DoppelgangerPartySlot& s = r.Slots[slot];
    s.Registered = 1;
    s.PartyNumber = partyNumber;
    // A slot a losing party left keeps its members' records and kill count until here.
    s.KillCount = 0;
    s.MemberCount = 0;
    for (DoppelgangerMember& m : s.Members)
        m = {};
    for (int i = 0; i < std::min(party->Count, MAX_PARTY_MEMBERS); ++i)
    {
        const int index = party->Number[i];
        if (!gObjIndexInRange(index))
            continue;
        s.Members[i].Index = index;
        ++s.MemberCount;
        gObj[index].DoppelgangerRoom = room;
        gObj[index].DoppelgangerSlot = slot;
        gLog.LogAdd("[DoppelgangerRenewal] add user (%s/%s) RoomIndex:%d PartyIndex:%d", gObj[index].AccountID,
                    gObj[index].Name, room, slot);
    }
    r.UserCount = 0;
    for (const DoppelgangerPartySlot& each : r.Slots)
        r.UserCount += each.MemberCount;
    r.PartyCount = std::min(r.PartyCount + 1, 4);
    gLog.LogAdd("[DoppelgangerRenewal] DoppelGangerState (RoomIndex:%d, CurPartyCnt:%d, UserCnt:%d)", room,
                r.PartyCount, r.UserCount);
    return 1;
}

int CDoppelGangerRenewal::EnterRoom(int room, int requester, int ticketPosition)
{
    OBJECT_DATA& o = gObj[requester];
    if (!HoldsTicket(requester, ticketPosition))
    {
        SendEnterResult(requester, 1);
        gLog.LogAdd("[DoppelgangerRenewal] Enter fail [Name]:%s,[result]:%d", o.Name, 1);
        return 0;
    }
    MovePartyIn(room, o.PartyNumber);
    gObjInventoryDeleteItem(requester, ticketPosition);
    GCInventoryItemDeleteSend(requester, static_cast<uint8_t>(ticketPosition), 0);
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
        if (s.PartyNumber != o.PartyNumber || s.Registered == 0)
            continue;
        s.CountdownTick = 0;
        s.Countdown = 0;
        s.Entered = 1;
        for (const DoppelgangerMember& m : s.Members)
            if (gObjIndexInRange(m.Index) && gObj[m.Index].Connected == PLAYER_PLAYING)
                GCWaitingZoneSend(m.Index, 4);
        SendEnterResult(requester, 0);
        gLog.LogAdd("[DoppelgangerRenewal] Enter success [Name]:%s,[Group]:%d,[ROOM]:%d", o.Name, slot, room);
        break;
    }
    o.EventMapPoints = 0;
    return 1;
}

void CDoppelGangerRenewal::MovePartyIn(int room, int partyNumber)
{
    const PARTY_DATA* party = gParty.Get(partyNumber);
    if (party == nullptr)
        return;
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
        if (s.PartyNumber != partyNumber || s.Registered == 0)
            continue;
        s.TotalLevel = 0;
        for (int i = 0; i < std::min(party->Count, MAX_PARTY_MEMBERS); ++i)
        {
            const int index = party->Number[i];
            if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
                break;
            s.TotalLevel += gObj[index].Level + gObj[index].mLevel;
            gObjMoveGate(index, kEntryGate + 4 * room + slot);
        }
        return;
    }
}

int CDoppelGangerRenewal::LeaveRoomUser(int room, int slot, int index)
{
    if (!ValidRoomSlot(room, slot))
        return 0;
    DoppelgangerRoom& r = rooms_[room];
    DoppelgangerPartySlot& s = r.Slots[slot];
    {
        CsLock lock(EventLock);
        for (DoppelgangerMember& m : s.Members)
            if (m.Index == index && index >= 0)
            {
                m = {};
                --s.MemberCount;
                if (gObjIndexInRange(index))
                    gLog.LogAdd("[DoppelgangerRenewal] Leaved Player [%s][%s]", gObj[index].AccountID,
                                gObj[index].Name);
            }
        r.UserCount = 0;
        for (const DoppelgangerPartySlot& each : r.Slots)
            r.UserCount += each.MemberCount;
    }
    if (s.MemberCount < 1)
        DeleteParty(room, s.PartyNumber);
    return 1;
}

void CDoppelGangerRenewal::LeaveRoomUser(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const int room = gObj[index].DoppelgangerRoom;
    const int slot = gObj[index].DoppelgangerSlot;
    if (!ValidRoomSlot(room, slot))
        return;
    const bool failedBefore = rooms_[room].Slots[slot].Failed != 0;
    LeaveRoomUser(room, slot, index);
    // A member of a party that failed already had its failure message.
    if (rooms_[room].State == DG_STATE_PLAY && !failedBefore)
        GCEventFailSend(index, 1);
}

void CDoppelGangerRenewal::MapServerMoveRequested(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const int room = o.DoppelgangerRoom;
    const int slot = o.DoppelgangerSlot;
    if (o.MapNumber < 82 || o.MapNumber > 90 || !ValidRoomSlot(room, slot) || rooms_[room].State != DG_STATE_PLAY)
        return;
    // A gate to another server took him out of his slot first and told him then.
    const DoppelgangerMember* members = rooms_[room].Slots[slot].Members;
    if (std::any_of(members, members + DOPPELGANGER_MEMBERS,
                    [index](const DoppelgangerMember& m) { return m.Index == index; }))
        GCEventFailSend(index, 1);
}

void CDoppelGangerRenewal::FreeSlot(int room, DoppelgangerPartySlot& s)
{
    s.Registered = 0;
    s.Entered = 0;
    s.PartyNumber = -1;
    s.KillCount = 0;
    s.Requester = -1;
    s.Countdown = 5;
    s.CountdownTick = 0;
    for (DoppelgangerMember& m : s.Members)
    {
        if (!gObjIndexInRange(m.Index))
            continue;
        gObj[m.Index].DoppelgangerRoom = -1;
        gObj[m.Index].DoppelgangerSlot = -1;
        m = {};
        --s.MemberCount;
    }
    DoppelgangerRoom& r = rooms_[room];
    r.PartyCount = std::max(r.PartyCount - 1, 0);
    r.UserCount = 0;
    for (const DoppelgangerPartySlot& each : r.Slots)
        r.UserCount += each.MemberCount;
}

int CDoppelGangerRenewal::DeleteParty(int room, int partyNumber)
{
    DoppelgangerRoom& r = rooms_[room];
    if (r.PartyCount < 1)
        return 0;
    CsLock lock(EventLock);
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = r.Slots[slot];
        if (s.PartyNumber != partyNumber || s.Registered == 0)
            continue;
        FreeSlot(room, s);
        gLog.LogAdd("[DoppelgangerRenewal] Delete partyInfo (RoomIndex:%d, PartyIndex:%d)", room, slot);
    }
    return 1;
}

int CDoppelGangerRenewal::RemovePartySlot(int room, int slot)
{
    DoppelgangerRoom& r = rooms_[room];
    if (r.PartyCount < 1)
        return 0;
    CsLock lock(EventLock);
    FreeSlot(room, r.Slots[slot]);
    return 1;
}

int CDoppelGangerRenewal::LeaveParty(int room, int slot)
{
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    for (const DoppelgangerMember& m : s.Members)
    {
        if (!gObjIndexInRange(m.Index) || gObj[m.Index].Connected <= PLAYER_LOGGED)
            continue;
        OBJECT_DATA& o = gObj[m.Index];
        gLog.LogAdd("[DoppelgangerRenewal] Leave DoppelGanger %s (RoomIndex:%d/PartyArrIndex:%d)", o.Name, room, slot);
        gObjMoveGate(m.Index, kExitGate);
        o.EventMapPoints = 0;
    }
    s.Registered = 0;
    return 1;
}

int CDoppelGangerRenewal::RestoreTicket(int index)
{
    if (!gObjIndexInRange(index))
        return 0;
    CItem ticket;
    ticket.m_Level = 0;
    ticket.m_Durability = 1;
    ticket.Build(kTicketCode, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
    const int at = gObjInventoryInsertItem(index, ticket);
    if (at == GRID_NO_PLACE)
    {
        gLog.LogAdd("[DoppelgangerRenewal] Restore Ticket Fail [%s]", gObj[index].Name);
        // A full bag does not lose the ticket: it waits in the reward storage.
        VUZIRUV_CASE_ITEM record;
        record.StorageType = kRewardStorage;
        record.RewardSource = kRewardSource;
        record.ItemID = static_cast<uint16_t>(kTicketCode);
        record.Durability = 1;
        g_VuziruvCase.GDReqAddItemToStorage(index, record, 30);
        return 0;
    }
    GCInventoryItemOneSend(index, at);
    gLog.LogAdd("[DoppelgangerRenewal] Restore Ticket Success [%s]", gObj[index].Name);
    return 1;
}

void CDoppelGangerRenewal::PlatformLugardAct(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("CDoppelGangerRenewal::PlatformLugardAct %s", o.Name);
    if (o.Type != OBJ_USER)
        return;
    CPersonalStore::CloseShop(index);
    if (o.PkLevel >= 4)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(336));
        return;
    }
    const std::tm t = platform::LocalNow();
    const DoppelgangerTime* found = nullptr;
    for (const DoppelgangerTime& row : EventInfo.Times)
    {
        if (row.Valid != 1)
            continue;
        const bool ended = row.ReadyHour == t.tm_hour && row.ReadyMinute + 2 == t.tm_min && t.tm_sec > 30;
        if (row.ReadyHour >= t.tm_hour && (row.ReadyMinute + 2 >= t.tm_min || row.ReadyHour > t.tm_hour) && !ended)
        {
            found = &row;
            break;
        }
    }
    int hours = 0;
    int minutes = 0;
    if (found != nullptr)
    {
        hours = found->ReadyHour - t.tm_hour;
        minutes = found->ReadyMinute - t.tm_min;
    }
    else
    {
        hours = EventInfo.Times[0].ReadyHour - t.tm_hour + 24;
        minutes = EventInfo.Times[0].ReadyMinute - t.tm_min;
    }
    if (minutes < 0)
    {
        minutes += 60;
        --hours;
    }
    if (hours > 23)
        hours = minutes = 0;
    const uint8_t frame[11] = {0xC3, 0x0B, 0x30, 0x23, static_cast<uint8_t>(static_cast<int8_t>(hours)),
                               static_cast<uint8_t>(minutes)};
    ClientPacketSend(index, frame, sizeof frame);
}

void DoppelgangerOnLeaveMap(OBJECT_DATA& obj, int /*destination*/)
{
    if (obj.MapNumber >= 82 && obj.MapNumber <= 90)
        g_DoppleganerEvent.LeaveRoomUser(obj.m_Index); // sends the failure message itself while the room plays
}

std::optional<DueBackClaim> DoppelgangerOnRespawnPlace(OBJECT_DATA& obj, int deathMap)
{
    if (deathMap < 82 || deathMap > 90)
        return std::nullopt;
    gLog.LogAdd("[DoppelgangerRenewal] UserDie MoveMap [%s][%s]", obj.AccountID, obj.Name);
    g_DoppleganerEvent.LeaveRoomUser(obj.m_Index);
    gObjRespawnThroughGate(obj, 503);
    return DueBackClaim::Taken;
}
