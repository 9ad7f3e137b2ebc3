#include "world/events/instanced/devil_square_battle.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/social/guild_class.h"
#include "world/wire/client/party.h"

#include <cstring>

DevilSquareBattle g_DevilSquareBattle;

namespace
{
constexpr int kRoomMaps[DSN_ROOM_COUNT] = {103, 104, 105, 106};
constexpr int kRoomGates[DSN_ROOM_COUNT] = {483, 484, 485, 486};
constexpr int kLeaveGate = 333;
constexpr int kBattleWindow = 12;
constexpr int kFullRoom = 20;

enum Refusal : uint8_t
{
    DSN_NOT_OPEN = 8,
    DSN_WINDOW_OPEN = 11,
    DSN_MURDERER = 12,
    DSN_LEVEL = 13,
    DSN_DUEL = 15,
    DSN_GUILD_WAR = 16,
    DSN_ALREADY_IN = 20,
    DSN_CANCELLED = 24,
    DSN_FULL = 27,
    DSN_INTERNAL = 255,
};

bool ValidRoom(int room)
{
    return room >= 0 && room < DSN_ROOM_COUNT;
}

void SendEnterAnswer(int index, uint8_t code)
{
    uint8_t frame[16] = {0xC1, 0x10, 0xDD, 0x01, code};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendAcceptAnswer(int index, uint8_t result, const char* name)
{
    uint8_t frame[16] = {0xC1, 0x10, 0xDD, 0x02, result};
    std::memcpy(frame + 5, name, 10);
    ClientPacketSend(index, frame, sizeof(frame));
}

// Into the room: the map, the gate and the new appearance.
void MoveIntoRoom(int index, int room)
{
    gObj[index].MapNumber = static_cast<uint16_t>(DevilSquareBattle::GetRoomMap(room));
    gObjMoveGate(index, DevilSquareBattle::GetRoomGate(room));
    gObjViewportListProtocolCreate(&gObj[index]);
}
}

int DevilSquareBattle::GetRoomMap(int room)
{
    return ValidRoom(room) ? kRoomMaps[room] : -1;
}

int DevilSquareBattle::GetRoomGate(int room)
{
    return ValidRoom(room) ? kRoomGates[room] : -1;
}

void DevilSquareBattle::InitPartySlot(DSN_PARTY_SLOT& slot)
{
    slot = DSN_PARTY_SLOT{};
}

int DevilSquareBattle::CheckEnterCondition(int index, int room) const
{
    if (!gObjIndexInRange(index) || !ValidRoom(room))
        return DSN_NOT_OPEN;
    const OBJECT_DATA& o = gObj[index];
    const int total = o.Level + o.mLevel;
    // Nothing sets the bounds; a room without a maximum takes every level.
    if (MaxLevel[room] > 0 && (total < MinLevel[room] || total > MaxLevel[room]))
        return DSN_LEVEL;
    if (o.m_IfState.use != 0 && o.m_IfState.type != kBattleWindow)
        return DSN_WINDOW_OPEN;
    if (o.PkLevel >= 4)
        return DSN_MURDERER;
    if (gObjIndexInRange(o.DuelPartner))
        return DSN_DUEL;
    if (o.lpUserData != nullptr && o.lpUserData->lpGuild != nullptr && o.lpUserData->lpGuild->WarState != 0)
        return DSN_GUILD_WAR;
    return 0;
}

int DevilSquareBattle::FindUserRoom(int index) const
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("return %s %d", __FILE__, __LINE__);
        return -1;
    }
    for (int r = 0; r < DSN_ROOM_COUNT; ++r)
        for (const DSN_PARTY_SLOT& p : Rooms[r].Parties)
            for (int member : p.Members)
                if (member == index)
                    return r;
    return -1;
}

int DevilSquareBattle::GetRoomUserCount(int room)
{
    if (!ValidRoom(room))
        return 0;
    std::lock_guard lock(userLock_);
    return Rooms[room].UserCount;
}

int DevilSquareBattle::FindRoomUser(int room, int index)
{
    if (!ValidRoom(room))
        return -1;
    std::lock_guard lock(userLock_);
    for (int i = 0; i < DSN_SLOTS; ++i)
        if (Rooms[room].Users[i].Index == index)
            return i;
    return -1;
}

void DevilSquareBattle::LogRecords(int room, const char* tag)
{
    const DSN_ROOM& r = Rooms[room];
    for (const DSN_USER& u : r.Users)
        gLog.LogAdd("[DSN][DebugLog][UserData_Arr][%s]Team : %d UserName: %s UserIndex:%d RoomIndex ==> %d", tag, u.Team,
                    u.Name, u.Index, room);
    for (const DSN_PARTY_SLOT& p : r.Parties)
        gLog.LogAdd("[DSN][DebugLog][PartyDataSave_Arr][%s]TeamIndex:[%d], PartyUserName1:%s, PartyUserName2:%s, "
                    "PartyUserName3:%s,PartyUserName4:%s, PartyUserName5:%s ,bEntered:%d ,IsParty:%d ,bUse:%d   "
                    "RoomIndex ==> %d",
                    tag, p.TeamIndex, p.PartyUserName[0], p.PartyUserName[1], p.PartyUserName[2], p.PartyUserName[3],
                    p.PartyUserName[4], p.bEntered, p.IsParty, p.bUse, room);
}

int DevilSquareBattle::Enter_DSN(int index, int slot, int room)
{
    if (Active == 0)
    {
        gLog.LogAdd("[DSN] Enter Error: DSN is not active");
        return -1;
    }
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("[DSN] return %s %d", __FILE__, __LINE__);
        return -2;
    }
    if (!ValidRoom(room) || slot < 0 || slot >= DSN_SLOTS || Rooms[room].Closed != 0)
        return -4;
    OBJECT_DATA& o = gObj[index];
    if (FindRoomUser(room, index) >= 0)
    {
        gLog.LogAdd("[DSN][Enter_DSN] Enter Error: Name:%s  DSNIndex Fail %d  RoomIndex ==> %d", o.Name, o.DsnIndex,
                    room);
        return -5;
    }
    DSN_ROOM& r = Rooms[room];
    int position = -1;
    {
        std::lock_guard lock(userLock_);
        for (int i = 0; i < DSN_SLOTS && position < 0; ++i)
        {
            DSN_USER& u = r.Users[i];
            if (u.Index != -1)
                continue;
            position = i;
            u.Index = index;
            u.Team = slot;
            u.Flags[0] = u.Flags[1] = 1;
            u.Room = room;
            u.PartyNumber = o.PartyNumber == r.Parties[slot].PartyNumber ? o.PartyNumber : -1;
            std::memcpy(u.Name, o.Name, 10);
            ++r.UserCount;
            ++r.SlotCounts[slot];
            o.DsnIndex = i;
            gLog.LogAdd("[DSN][Enter_DSN][%s][%s] UserCount:%d, DSNIndex:%d, Team:%d RoomIndex ==> %d", o.AccountID,
                        o.Name, r.UserCount, i, slot, room);
        }
        LogRecords(room, "Enter_DSN");
    }
    if (position < 0)
    {
        gLog.LogAdd("[DSN][Enter_DSN][%s][%s][%s][%d] Enter Fail, class : %d   RoomIndex ==> %d", o.AccountID, o.Name,
                    o.Name, 0, o.Class, room);
        return -6;
    }
    std::memcpy(r.Names[position], o.Name, 10);
    r.Parties[slot].bEntered = 1;
    gLog.LogAdd("[DSN][Enter_DSN][%s][%s][%s][%d] Enter Success, class : %d   RoomIndex ==> %d", o.AccountID, o.Name,
                o.Name, 0, o.Class, room);
    const uint8_t placed[5] = {0xC1, 0x05, 0xDD, 0x04, 0x00};
    ClientPacketSend(index, placed, sizeof(placed));
    return 0;
}

int DevilSquareBattle::DeleteParty(int room, int partyNumber)
{
    if (!ValidRoom(room))
        return 1;
    int result = 1;
    {
        std::lock_guard lock(partyLock_);
        for (DSN_PARTY_SLOT& p : Rooms[room].Parties)
            if (p.PartyNumber == partyNumber)
            {
                InitPartySlot(p);
                result = 0;
                break;
            }
    }
    LogRecords(room, "DeleteParty");
    return result;
}

void DevilSquareBattle::DeletePartyForPartyArray(int room, int slot)
{
    if (!ValidRoom(room) || slot < 0 || slot >= DSN_SLOTS)
        return;
    {
        std::lock_guard lock(partyLock_);
        InitPartySlot(Rooms[room].Parties[slot]);
    }
    LogRecords(room, "DeletePartyForPartyArray");
}

void CGReqEnterDSN(const uint8_t* packet, int length, int index)
{
    if (length < 8)
    {
        gLog.LogAdd("[DSN] entry request of %d bytes refused (8 expected)", length);
        return;
    }
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    int32_t room = 0;
    std::memcpy(&room, packet + 4, sizeof(room));
    // A room outside the four has nothing to enter.
    if (!ValidRoom(room))
    {
        gLog.LogAdd("[DSN] entry request for room %d refused (0-3)", room);
        return SendEnterAnswer(index, DSN_NOT_OPEN);
    }
    DevilSquareBattle& b = g_DevilSquareBattle;
    const DSN_ROOM& r = b.Rooms[room];
    if (b.FindRoomUser(room, index) >= 0)
        return SendEnterAnswer(index, DSN_ALREADY_IN);
    if (r.Closed != 0 || r.Open == 0)
        return SendEnterAnswer(index, DSN_NOT_OPEN);
    if (gObj[index].PkLevel >= 5)
        return SendEnterAnswer(index, DSN_MURDERER);
    if (b.GetRoomUserCount(room) >= kFullRoom)
        return SendEnterAnswer(index, DSN_FULL);
    if (const int code = b.CheckEnterCondition(index, room); code != 0)
        return SendEnterAnswer(index, static_cast<uint8_t>(code));
}

namespace
{
// A user without a party: the record whose first member he is.
void AcceptSolo(DevilSquareBattle& b, OBJECT_DATA& o, int room, bool accept)
{
    const int index = o.m_Index;
    int slot = -1;
    for (int i = 0; i < DSN_SLOTS && slot < 0; ++i)
        if (b.Rooms[room].Parties[i].Members[0] == index)
            slot = i;
    if (slot < 0)
    {
        gLog.LogAdd("[DSN][Find_ExistingPartyInfo][%s][%s] ERROR mapnumber:%d, RoomIndex ==> %d ", o.AccountID, o.Name,
                    o.MapNumber.Value(), room);
        return;
    }
    if (!accept)
    {
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Enter Cancel... RoomIndex ==> %d", o.AccountID, o.Name, room);
        b.DeletePartyForPartyArray(room, slot);
        return SendAcceptAnswer(index, DSN_CANCELLED, o.Name);
    }
    const int result = b.Enter_DSN(index, slot, room);
    if (result != 0)
    {
        if (result != -5)
        {
            b.DeletePartyForPartyArray(room, slot);
            gObjMoveGate(index, kLeaveGate);
            gObjViewportListProtocolCreate(&o);
        }
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Enter Error mapnumber:%d, RoomIndex ==> %d", o.AccountID,
                    o.Name, o.MapNumber.Value(), room);
        return;
    }
    SendAcceptAnswer(index, 0, o.Name);
    MoveIntoRoom(index, room);
    gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Enter DSN - PartyNo:Solo, btSlotNum:%d RoomIndex ==> %d",
                o.AccountID, o.Name, slot, room);
}

void AcceptParty(DevilSquareBattle& b, OBJECT_DATA& o, int room, int users, bool accept)
{
    const int index = o.m_Index;
    const int party = o.PartyNumber;
    PARTY_DATA* p = gParty.Get(party);
    if (!accept)
    {
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s]Enter Cancel...  RoomIndex ==> %d", o.AccountID, o.Name, room);
        b.DeleteParty(room, party);
        gParty.ClearPartyAuthDSN(party);
        int previous = -1;
        for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        {
            const int member = gParty.GetMemberIndex(party, slot);
            if (member < 0 || member == previous)
                continue;
            previous = member;
            SendAcceptAnswer(member, DSN_CANCELLED, o.Name);
        }
        return;
    }
    gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Enter OK... RoomIndex ==> %d", o.AccountID, o.Name, room);
    int own = -1;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
        if (p->Number[slot] == index)
            own = slot;
    if (own >= 0)
        p->AuthDSN[own] = 1;
    else
    {
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Internal Error!!! RoomIndex ==> %d", o.AccountID, o.Name,
                    room);
        SendAcceptAnswer(index, DSN_INTERNAL, o.Name);
    }
    int agreed = 0;
    for (int8_t a : p->AuthDSN)
        agreed += a != 0 ? 1 : 0;
    gLog.LogAdd("[DSN][AllAgreeEnterDSN] %d - PartyID : %d", agreed, party);
    const int atMarket = gParty.GetRorenMarketUserCount(party);
    gLog.LogAdd("[DSN][GetRorenMarketUserCount] %d - PartyID : %d", atMarket, party);
    if (agreed != atMarket)
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] League Enter Agree AgreeCnt:%d  RoomIndex ==> %d",
                    o.AccountID, o.Name, agreed, room);
    int result = 0;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        const int member = p->Number[slot];
        // Every one of the five places must hold a playing user: a smaller party never enters.
        if (!gObjIndexInRange(member) || gObj[member].Connected != PLAYER_PLAYING)
            return;
        if (result == 0)
            result = b.CheckEnterCondition(member, room);
    }
    if (p->Count + users > kFullRoom)
        result = DSN_FULL;
    if (result != 0)
    {
        for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
            SendAcceptAnswer(p->Number[slot], static_cast<uint8_t>(result), gObj[p->Number[slot]].Name);
        b.DeleteParty(room, party);
        return;
    }
    bool anyEntered = false;
    for (int slot = 0; slot < MAX_PARTY_MEMBERS; ++slot)
    {
        OBJECT_DATA& m = gObj[p->Number[slot]];
        int record = -1;
        for (int i = 0; i < DSN_SLOTS && record < 0; ++i)
            if (b.Rooms[room].Parties[i].PartyNumber == party)
                record = i;
        if (record < 0)
        {
            gLog.LogAdd("[DSN][Find_ExistingPartyInfo][%s][%s] ERROR bReturn:%d, mapnumber:%d, btSlotNum:%d, "
                        "RoomIndex ==> %d ",
                        m.AccountID, m.Name, -1, m.MapNumber.Value(), record, room);
            return;
        }
        const int entered = b.Enter_DSN(m.m_Index, record, room);
        if (entered != 0)
        {
            gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Enter Error bReturn:%d, mapnumber:%d, btSlotNum:%d "
                        "RoomIndex ==> %d",
                        m.AccountID, m.Name, entered, m.MapNumber.Value(), record, room);
            continue;
        }
        anyEntered = true;
        SendAcceptAnswer(m.m_Index, 0, m.Name);
        MoveIntoRoom(m.m_Index, room);
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] Enter DSN - PartyNo:%d, btSlotNum:%d RoomIndex ==> %d",
                    m.AccountID, m.Name, party, record, room);
    }
    if (!anyEntered)
        b.DeleteParty(room, party);
}
}

void CGReqAcceptEnterDSN(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[DSN] agreement of %d bytes refused (5 expected)", length);
        return;
    }
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].Connected != PLAYER_PLAYING)
        return;
    DevilSquareBattle& b = g_DevilSquareBattle;
    OBJECT_DATA& o = gObj[index];
    const int room = b.FindUserRoom(index);
    // No room lists the user's party: there is nothing to accept or cancel.
    if (room < 0)
    {
        gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] no room lists the user", o.AccountID, o.Name);
        return;
    }
    const int users = b.GetRoomUserCount(room);
    gLog.LogAdd("[DSN][CGReqAcceptEnterDSN][%s][%s] CGReqAcceptEnterDSN Func Begin... RoomIndex ==> %d", o.AccountID,
                o.Name, room);
    const bool accept = packet[4] == 1;
    const PARTY_DATA* p = gParty.Get(o.PartyNumber);
    if (!gParty.IsParty(o.PartyNumber) || p == nullptr || p->Count == 0)
        return AcceptSolo(b, o, room, accept);
    AcceptParty(b, o, room, users, accept);
}
