// The doppelganger's files, its rooms' state machine and the messages to a room.
#include "world/events/instanced/doppelganger.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/data/monsters/monster_attr.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <cstring>

CDoppelGangerRenewal g_DoppleganerEvent;

namespace
{
constexpr const char* kFailFormat = "%s load fail (%s)";
constexpr int kEventMapType = EVENT_MAP_DOPPELGANGER;
constexpr int kExitGate = 503;
constexpr int kBattleGate = 381;
constexpr int kFirstMonsterClass = 529;

bool Playing(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

bool OnEventMap(const OBJECT_DATA& o)
{
    return o.MapNumber >= 82 && o.MapNumber <= 90;
}

int MinuteOfDay(int hour, int minute)
{
    return hour * 60 + minute;
}
}

DoppelgangerPartySlot::DoppelgangerPartySlot()
{
    std::fill(std::begin(IceWalkers), std::end(IceWalkers), -1);
    std::fill(std::begin(Larvae), std::end(Larvae), -1);
    std::fill(std::begin(MiddleBoxes), std::end(MiddleBoxes), -1);
}

bool CDoppelGangerRenewal::ValidRoomSlot(int room, int slot)
{
    return room >= 0 && room < DOPPELGANGER_ROOMS && slot >= 0 && slot < DOPPELGANGER_SLOTS;
}

void CDoppelGangerPosInfo::LoadFile(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    Loaded = 1;
    const pugi::xml_node root = doc.child("DoppelGanger");
    auto zone = [](const pugi::xml_node& row) {
        return DoppelgangerZone{static_cast<uint8_t>(event_xml::Int(row, "StartX")),
                                static_cast<uint8_t>(event_xml::Int(row, "StartY")),
                                static_cast<uint8_t>(event_xml::Int(row, "EndX")),
                                static_cast<uint8_t>(event_xml::Int(row, "EndY"))};
    };
    auto slotOf = [](const pugi::xml_node& row, const char* group) {
        const int slot = event_xml::Int(row, "Number");
        if (slot < 0 || slot >= DOPPELGANGER_SLOTS)
        {
            gLog.LogAdd("[DoppelgangerRenewal] %s Party %d refused: party slots are 0 to 3", group, slot);
            return -1;
        }
        return slot;
    };
    for (const pugi::xml_node& party : event_xml::Rows(root.child("PositionInfo"), "Party"))
    {
        const int slot = slotOf(party, "PositionInfo");
        if (slot < 0)
            continue;
        int n = 0;
        for (const pugi::xml_node& pos : event_xml::Rows(party, "Pos"))
        {
            if (n >= DOPPELGANGER_ZONES)
            {
                gLog.LogAdd("[DoppelgangerRenewal] Party %d: Pos rows beyond 23 ignored", slot);
                break;
            }
            Path[slot][n++] = zone(pos);
        }
    }
    for (const pugi::xml_node& party : event_xml::Rows(root.child("WaitingZones"), "Party"))
        if (const int slot = slotOf(party, "WaitingZones"); slot >= 0)
            Waiting[slot] = zone(party);
}

void CDoppelGangerEventInfo::LoadFile(const std::string& path)
{
    Loaded = 0;
    Rows.clear();
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    const pugi::xml_node root = doc.child("DoppelGangerRenewal");
    Enabled = event_xml::Int(root, "EnableEvent") != 0 && EventSwitchOn(EVENT_SWITCH_DOPPELGANGER) ? 1 : 0;
    SignDropRate = event_xml::Int(root, "SignDropRate");
    SignMonsterMinLevelDrop = event_xml::Int(root, "SignMonsterMinLevelDrop");
    const pugi::xml_node reward = root.child("EventReward").child("DoppelGanger");
    GensLevelCalcValue = event_xml::Int(reward, "GensLevelCalcValue");
    GensBaseContributePoint = event_xml::Int(reward, "GensBaseContributePoint");
    for (const pugi::xml_node& m : event_xml::Rows(root.child("EventInfo"), "Monster"))
    {
        DoppelgangerMonsterRow r;
        r.Room = event_xml::Int(m, "RoomIndex");
        r.LevelFactor = static_cast<float>(event_xml::Int(m, "MonsterLevel"));
        r.LifeFactor = static_cast<float>(event_xml::Int(m, "MonsterHp"));
        r.AttackFactor = static_cast<float>(event_xml::Int(m, "MonsterAttack"));
        r.DefenceFactor = static_cast<float>(event_xml::Int(m, "MonsterDefense"));
        r.MiddleDraws = event_xml::Int(m, "MiddleRewardItemDropCnt");
        for (int k = 0; k < 3; ++k)
        {
            r.MiddleBag[k] = event_xml::Int(m, ("MiddleItemBagIndex" + std::to_string(k + 1)).c_str());
            r.MiddleRate[k] = event_xml::Int(m, ("MiddleItemBagDropRate" + std::to_string(k + 1)).c_str());
        }
        r.LastDraws = event_xml::Int(m, "LastRewardItemDropCnt");
        for (int k = 0; k < 6; ++k)
        {
            r.LastBag[k] = event_xml::Int(m, ("LastItemBagIndex" + std::to_string(k + 1)).c_str());
            r.LastRate[k] = event_xml::Int(m, ("LastItemBagDropRate" + std::to_string(k + 1)).c_str());
        }
        r.RewardExp = event_xml::Int(m, "RewardExp");
        Rows.emplace(r.Room, r); // a second row of the same room is dropped
    }
    int n = 0;
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EntryLevel"), "Room"))
    {
        if (n >= DOPPELGANGER_ROOMS)
        {
            gLog.LogAdd("[DoppelgangerRenewal] EntryLevel rows beyond 7 ignored");
            break;
        }
        const int room = event_xml::Int(row, "Number");
        if (room < 0 || room >= DOPPELGANGER_ROOMS)
        {
            gLog.LogAdd("[DoppelgangerRenewal] EntryLevel Room %d refused: rooms are 0 to 6", room);
            continue;
        }
        const pugi::xml_attribute max = row.attribute("NormalEnterLevelMax");
        EntryLevels[n++] = {static_cast<int16_t>(room), event_xml::Int(row, "NormalEnterLevelMin"),
                            !max || std::strcmp(max.value(), "MAX") == 0 ? 820 : event_xml::Int(row, "NormalEnterLevelMax")};
    }
    n = 0;
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Time"))
    {
        if (n >= DOPPELGANGER_TIMES)
        {
            gLog.LogAdd("[DoppelgangerRenewal] Schedule rows beyond 48 ignored");
            break;
        }
        auto v = [&](const char* name) { return static_cast<int16_t>(event_xml::Int(row, name)); };
        Times[n++] = {1, v("NotifyHour"), v("NotifyMin"), v("ReadyHour"), v("ReadyMin"), v("StartHour"), v("StartMin")};
    }
    gLog.LogAdd("Load DoppelgangerRenewal EventInfo..!!");
    Loaded = 1;
}

const DoppelgangerMonsterRow* CDoppelGangerEventInfo::Row(int room) const
{
    const auto it = Rows.find(room);
    return it == Rows.end() ? nullptr : &it->second;
}

void CDoppelGangerRenewal::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_DOPPELGANGER))
    {
        EventInfo.Enabled = 0;
        return;
    }
    gLog.LogAdd("DoppelgangerRenewal Init.!!");
    PosInfo.LoadFile(gConfigread.BuildDataPath("\\Events\\DoppelGanger_Renewal\\DoppelgangerRenewal_PositionInfo.xml"));
    EventInfo.LoadFile(gConfigread.BuildDataPath("\\Events\\DoppelGanger_Renewal\\DoppelgangerRenewal_EventInfo.xml"));
    ItemBag.LoadFile(gConfigread.BuildDataPath("\\Events\\DoppelGanger_Renewal\\DoppelgangerRenewal_RewardInfo.xml"));
    for (int i = 0; i < 11; ++i)
    {
        MonsterRows[i] = gMAttr.FindByClass(kFirstMonsterClass + i);
        if (MonsterRows[i] == nullptr)
            gLog.MsgBox("Warning! : Can't find monster attribute. %d (%s %d)", kFirstMonsterClass + i,
                        "DoppelGangerRenewal", __LINE__);
    }
    for (int room = 0; room < DOPPELGANGER_ROOMS; ++room)
    {
        SetState_None(room);
        rooms_[room].State = DG_STATE_NONE;
        rooms_[room].StateTick = GetTickCount();
    }
}

int CDoppelGangerRenewal::GetState(int room) const
{
    return room >= 0 && room < DOPPELGANGER_ROOMS ? rooms_[room].State : static_cast<int>(DG_STATE_NONE);
}

int CDoppelGangerRenewal::GetDoppelgangerState(int index) const
{
    if (!gObjIndexInRange(index))
        return DG_STATE_NONE;
    return GetState(gObj[index].DoppelgangerRoom);
}

int CDoppelGangerRenewal::GetZoneIndex(int slot, int x, int y) const
{
    if (slot < 0 || slot >= DOPPELGANGER_SLOTS)
        return 0;
    for (int zone = 0; zone < DOPPELGANGER_ZONES; ++zone)
        if (PosInfo.Path[slot][zone].Holds(x, y))
            return zone;
    return 0;
}

void CDoppelGangerRenewal::Run()
{
    if (EventInfo.Enabled == 0)
        return;
    for (int room = 0; room < DOPPELGANGER_ROOMS; ++room)
        switch (rooms_[room].State)
        {
        case DG_STATE_NONE:
            ProcDoppelgangerState_None(room);
            break;
        case DG_STATE_READY:
            ProcDoppelgangerState_Ready(room);
            break;
        case DG_STATE_PLAY:
            ProcDoppelgangerState_Play(room);
            break;
        case DG_STATE_END:
            ProcDoppelgangerState_End(room);
            break;
        case DG_STATE_TEAMBATTLE:
            ProcDoppelgangerState_TeamBattle(room);
            break;
        default:
            break;
        }
}

void CDoppelGangerRenewal::SetState(int room, int state)
{
    if (room < 0 || room >= DOPPELGANGER_ROOMS)
        return;
    switch (state)
    {
    case DG_STATE_NONE:
        SetState_None(room);
        break;
    case DG_STATE_READY:
        SetState_Ready(room);
        break;
    case DG_STATE_PLAY:
        SetState_Play(room);
        break;
    case DG_STATE_END:
        SetState_End(room);
        break;
    case DG_STATE_TEAMBATTLE:
        SetState_TeamBattle(room);
        break;
    default:
        return;
    }
    rooms_[room].StateTick = GetTickCount();
    rooms_[room].State = static_cast<uint8_t>(state);
}

void CDoppelGangerRenewal::ProcDoppelgangerState_None(int room)
{
    const std::tm t = platform::LocalNow();
    const int nowMinute = MinuteOfDay(t.tm_hour, t.tm_min);
    bool ready = false;
    for (const DoppelgangerTime& row : EventInfo.Times)
    {
        if (row.Valid != 1)
            break;
        bool first = false;
        if (row.ReadyHour == t.tm_hour && row.ReadyMinute == t.tm_min)
            ready = true;
        else if (row.NotifyHour == t.tm_hour && row.NotifyMinute == t.tm_min && Notifying == 0)
        {
            Notifying = 1;
            LastNoticeTick = GetTickCount64();
            first = true;
        }
        const int readyMinute = MinuteOfDay(row.ReadyHour, row.ReadyMinute);
        if (Notifying == 1 && (first || GetTickCount64() - LastNoticeTick >= 60000) && readyMinute >= nowMinute)
        {
            const int minutes = readyMinute - nowMinute;
            LastNoticeTick = GetTickCount64();
            if (minutes >= 1)
                NoticeSendToAll(0, 0, 0, 0, 0, 0, "[DoppelGanger Renewal] Open in %d minute`s", minutes);
            if (room == 0)
                g_EventMapPointIntegration.VD_SendEventMapInfo(kEventMapType, 1);
        }
    }
    if (rooms_[room].UserCount > 0)
        KickDoppelgangerUser(room);
    if (ready)
    {
        SetState(room, DG_STATE_READY);
        GCStateSend(room, 1);
    }
}

void CDoppelGangerRenewal::CancelRoom(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    for (DoppelgangerPartySlot& s : r.Slots)
        // Only a requester whose ticket was taken at entry gets one back: a party still in its countdown
        // holds its ticket yet.
        if (s.Registered != 0 && s.Requester >= 0 && s.Entered != 0)
        {
            RestoreTicket(s.Requester);
            gLog.LogAdd("[DoppelgangerRenewal] RestoreTicket [USERINDEX]:%d", s.Requester);
        }
    for (DoppelgangerPartySlot& s : r.Slots)
        for (const DoppelgangerMember& m : s.Members)
            if (gObjIndexInRange(m.Index))
                GCEventFailSend(m.Index, 3);
    SetState(room, DG_STATE_END);
    if (room == 0)
    {
        g_EventMapPointIntegration.VD_SendEventMapInfo(kEventMapType, 2);
        NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", "[DoppelGanger] Is Closed.");
    }
}

void CDoppelGangerRenewal::ProcDoppelgangerState_Ready(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    const std::tm t = platform::LocalNow();
    const int nowMinute = MinuteOfDay(t.tm_hour, t.tm_min);
    bool start = false;
    for (const DoppelgangerTime& row : EventInfo.Times)
    {
        if (row.Valid != 1)
            break;
        if (row.StartHour == t.tm_hour && row.StartMinute == t.tm_min)
            start = true;
        // The end of registration two minutes after the ready minute, across the hour and midnight too.
        else if ((MinuteOfDay(row.ReadyHour, row.ReadyMinute) + 2) % 1440 == nowMinute && t.tm_sec >= 30)
        {
            if (r.PartyCount < 2)
            {
                CancelRoom(room);
                return;
            }
            if (r.RegistrationClosed == 0)
            {
                GCRoomCodeSend(room, 17);
                r.RegistrationClosed = 1;
                g_EventMapPointIntegration.VD_SendEventMapInfo(kEventMapType, 2);
            }
        }
    }
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = r.Slots[slot];
        if (s.Registered == 0 || s.Entered != 0)
            continue;
        if (s.Countdown < 1)
        {
            if (!gObjIndexInRange(s.Requester) || EnterRoom(room, s.Requester, s.TicketPosition) == 0)
                RemovePartySlot(room, slot);
        }
        else if (GetTickCount() - s.CountdownTick >= 1000)
        {
            --s.Countdown;
            s.CountdownTick = GetTickCount();
        }
    }
    if (start)
        SetState(room, DG_STATE_PLAY);
}

void CDoppelGangerRenewal::ProcDoppelgangerState_Play(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    const uint32_t now = GetTickCount();
    if (r.PartyCount == 0)
    {
        SetState(room, DG_STATE_END);
        return;
    }
    if (now - r.MessageTick > 999)
    {
        SendPlayMessages(room);
        r.MessageTick = now;
    }
    if (now - r.WaveTick > 999)
    {
        for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
            IceWalkerProc(room, slot);
        MonsterWaveProc(room, now);
        r.WaveTick = now;
    }
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = r.Slots[slot];
        if (s.Registered != 0)
            for (CDoppelGangerMonsterHerdRenewal& herd : s.Herds)
                if (herd.IsActive())
                    herd.StepCentre(slot);
        if (s.MiddleBoxesOut == 1 && now - s.MiddleBoxTick > 59999)
        {
            {
                CsLock lock(s.BoxLock);
                if (s.Registered != 0)
                    s.MiddleBoxTaken = 1;
            }
            for (HeldObject& box : s.MiddleBoxes)
                DeleteEventObject(box);
            s.MiddleBoxesOut = 0;
        }
        if (s.IceWalkerNoticeSent == 0 && s.IceWalkerResolved == 0 && now - s.IceWalkerTick > 29999)
        {
            s.IceWalkerNoticeSent = 1;
            GCRoomCodeSend(room, 18);
        }
        if (s.Failed != 0 && s.Registered != 0 && now - s.FailTick > 4999)
        {
            LogPartyResult(room, slot);
            LeaveParty(room, slot);
        }
    }
    if (now - r.StateTick >= 600001)
        SetState(room, DG_STATE_TEAMBATTLE);
}

int CDoppelGangerRenewal::DecideWinner(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    int winner = -1;
    int bestPresent = 0;
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        const DoppelgangerPartySlot& s = r.Slots[slot];
        int present = 0;
        for (const DoppelgangerMember& m : s.Members)
            if (gObjIndexInRange(m.Index) && OnEventMap(gObj[m.Index]) && gObj[m.Index].Connected == PLAYER_PLAYING)
                ++present;
        if (present == 0)
            continue;
        gLog.LogAdd("[DoppelgangerRenewal] partyIndex:%d MemberCount:%d KillCount:%d ToTalLevel:%d", slot, present,
                    s.KillCount, s.TotalLevel);
        if (winner < 0)
        {
            winner = slot;
            bestPresent = present;
            continue;
        }
        const DoppelgangerPartySlot& w = r.Slots[winner];
        const bool better = present != bestPresent       ? present > bestPresent
                            : s.KillCount != w.KillCount ? s.KillCount > w.KillCount
                                                         : s.TotalLevel > w.TotalLevel;
        if (better)
        {
            winner = slot;
            bestPresent = present;
        }
    }
    gLog.LogAdd("[DoppelgangerRenewal] Winner PartyArrIndex %d", winner);
    return winner;
}

void CDoppelGangerRenewal::ProcDoppelgangerState_TeamBattle(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    const uint32_t now = GetTickCount();
    if (r.PartyCount == 0)
    {
        SetState(room, DG_STATE_END);
        return;
    }
    if (now - r.StateTick <= 179999 && r.PartyCount >= 2)
    {
        if (now - r.MessageTick > 999)
        {
            SendPlayMessages(room);
            r.MessageTick = now;
        }
        if (r.WinnerDecided == 0)
            return;
    }
    else if (r.WinnerDecided == 0)
    {
        const int winner = DecideWinner(room);
        r.Winner = winner;
        for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
            if (slot != winner)
            {
                GCResultSend(room, slot, 2);
                LogPartyResult(room, slot);
                LeaveParty(room, slot);
            }
        if (winner < 0)
        {
            KickDoppelgangerUser(room);
            SetState(room, DG_STATE_END);
            return;
        }
        GCResultSend(room, winner, 0);
        r.WinnerDecided = 1;
        WinnerRewards(room, winner);
        CreateLastTreasureBox(room, winner);
        r.DecisionTick = now;
    }
    if (now - r.DecisionTick > 59999)
    {
        KickDoppelgangerUser(room);
        SetState(room, DG_STATE_END);
    }
}

void CDoppelGangerRenewal::ProcDoppelgangerState_End(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    const uint32_t elapsed = GetTickCount() - r.StateTick;
    if (elapsed > 10000)
        for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
        {
            DoppelgangerPartySlot& s = r.Slots[slot];
            if (s.Registered == 0)
                continue;
            for (const DoppelgangerMember& m : s.Members)
            {
                if (!gObjIndexInRange(m.Index))
                    continue;
                OBJECT_DATA& o = gObj[m.Index];
                if (o.Connected > PLAYER_LOGGED)
                {
                    gLog.LogAdd("[DoppelgangerRenewal][ProcDoppelgangerState_End] Leave DoppelGanger %s", o.Name);
                    gObjMoveGate(m.Index, kExitGate);
                    o.EventMapPoints = 0;
                }
                else
                    LeaveRoomUser(room, slot, m.Index);
            }
        }
    if (r.EndNoticeSent == 0 && elapsed > 30000)
    {
        r.EndNoticeSent = 1;
        GCStateSend(room, 19);
    }
    if (elapsed > 5000)
        SetState(room, DG_STATE_NONE);
}

void CDoppelGangerRenewal::StopHerds(int room, int slot)
{
    for (CDoppelGangerMonsterHerdRenewal& herd : rooms_[room].Slots[slot].Herds)
    {
        herd.End();
        herd.Hook23(0);
    }
}

void CDoppelGangerRenewal::SetState_None(int room)
{
    gLog.LogAdd("[DoppelgangerRenewal] State NONE [ROOM_INDEX]:%d", room);
    DoppelgangerRoom& r = rooms_[room];
    for (DoppelgangerPartySlot& s : r.Slots)
    {
        for (HeldObject& box : s.MiddleBoxes)
            if (const int index = box; index >= 0)
            {
                gLog.LogAdd("dopp Del Index %d, Class %d", index, gObj[index].Class);
                gObjDel(index);
                box = -1;
            }
        DeleteEventObject(s.LastBox);
    }
    KickDoppelgangerUser(room);
    r.UserCount = r.PartyCount = r.WinnerDecided = 0;
    r.WinnerPointsReady = 0;
    r.WinnerPointsSum = r.WinnerPointsCount = 0;
    r.EndNoticeSent = 0;
    for (DoppelgangerPartySlot& s : r.Slots)
    {
        s.PartyNumber = -1;
        s.MemberCount = 0;
        s.Registered = 0;
        s.Entered = 0;
        // The next party of the slot starts from no kills.
        s.KillCount = 0;
        s.Requester = -1;
        for (DoppelgangerMember& m : s.Members)
            m = {};
        std::fill(std::begin(s.IceWalkers), std::end(s.IceWalkers), -1);
        std::fill(std::begin(s.Larvae), std::end(s.Larvae), -1);
        std::fill(std::begin(s.MiddleBoxes), std::end(s.MiddleBoxes), -1);
        s.LastBox = -1;
        s.ForemostMonster = -1;
        s.ForemostZone = 0;
        s.MiddleBoxesOut = 0;
        s.Failed = 0;
        s.FullStrength = 1;
        s.IceWalkerNoticeSent = 0;
        s.Wave = 0;
    }
}

void CDoppelGangerRenewal::SetState_Ready(int room)
{
    gLog.LogAdd("[DoppelgangerRenewal] State READY [ROOM_INDEX]:%d", room);
    DoppelgangerRoom& r = rooms_[room];
    r.EndNoticeSent = 0;
    r.RegistrationClosed = 0;
    Notifying = 0;
    for (DoppelgangerPartySlot& s : r.Slots)
    {
        s.ForemostMonster = -1;
        s.ForemostZone = 0;
        s.CircleCount = 0;
        s.Failed = 0;
        s.FullStrength = 1;
        s.IceWalkerNoticeSent = 0;
        std::fill(std::begin(s.IceWalkers), std::end(s.IceWalkers), -1);
        std::fill(std::begin(s.Larvae), std::end(s.Larvae), -1);
        s.IceWalkerResolved = 1;
        s.KillerState = s.AngerKillerState = 0;
        s.MiddleBoxesOut = 0;
        s.Wave = 0;
        CsLock lock(s.BoxLock);
        s.MiddleBoxTaken = 1;
        s.LastBoxTaken = 1;
    }
    GCStateSend(room, 1);
}

void CDoppelGangerRenewal::SetState_Play(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    gLog.LogAdd("[DoppelgangerRenewal] State PLAY [ROOM_INDEX]:%d", room);
    gLog.LogAdd("[DoppelGangerRenewal] (%d) DoppelRenewal Quest Start (UserCount:%d)", room, r.UserCount);
    const uint32_t now = GetTickCount();
    r.MessageTick = r.WaveTick = now;
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = r.Slots[slot];
        s.WaveTick = now;
        for (const DoppelgangerMember& m : s.Members)
        {
            if (!gObjIndexInRange(m.Index) || gObj[m.Index].Connected <= PLAYER_LOGGED)
                continue;
            OBJECT_DATA& o = gObj[m.Index];
            if (g_EventMapPointIntegration.Enable == 1)
            {
                g_EventMapPointIntegration.CountEntry(m.Index, EVENT_MAP_DOPPELGANGER);
                gLog.LogAdd("[DoppelgangerRenewal][EnterCountLimit] ACC:%s, Name:%s, Class:%d, Zone:%d, Count:%d, "
                            "PartyNum:%d",
                            o.AccountID, o.Name, o.Class, room + 1, o.EnterCount.Doppelganger, s.PartyNumber);
            }
            GCWaitingZoneSend(m.Index, 1);
        }
        GCMagicCircleSend(room, slot);
    }
    GCStateSend(room, 2);
}

void CDoppelGangerRenewal::SetState_End(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    gLog.LogAdd("[DoppelgangerRenewal] State END [ROOM_INDEX]:%d", room);
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        StopHerds(room, slot);
        DeleteLarvae(room, slot);
    }
    r.WinnerDecided = 0;
    r.Winner = -1;
    r.WinnerPointsReady = 0;
    r.WinnerPointsSum = r.WinnerPointsCount = 0;
    GCStateSend(room, 3);
}

void CDoppelGangerRenewal::SetState_TeamBattle(int room)
{
    DoppelgangerRoom& r = rooms_[room];
    gLog.LogAdd("[DoppelgangerRenewal] State TeamBattle [ROOM_INDEX]:%d", room);
    r.MessageTick = GetTickCount();
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        StopHerds(room, slot);
        DeleteLarvae(room, slot);
    }
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        const DoppelgangerPartySlot& s = r.Slots[slot];
        if (s.Registered == 0)
            continue;
        for (const DoppelgangerMember& m : s.Members)
            if (gObjIndexInRange(m.Index) && OnEventMap(gObj[m.Index]))
                gObjMoveGate(m.Index, kBattleGate + 4 * room + slot);
    }
    GCStateSend(room, 4);
}

int CDoppelGangerRenewal::KickDoppelgangerUser(int room)
{
    for (const DoppelgangerPartySlot& s : rooms_[room].Slots)
        for (const DoppelgangerMember& m : s.Members)
        {
            if (!gObjIndexInRange(m.Index) || gObj[m.Index].Connected <= PLAYER_LOGGED)
                continue;
            OBJECT_DATA& o = gObj[m.Index];
            gLog.LogAdd("[DoppelgangerRenewal][KickDoppelgangerUser] Leave DoppelGanger %s", o.Name);
            gObjMoveGate(m.Index, kExitGate);
            o.EventMapPoints = 0;
        }
    return 1;
}

void CDoppelGangerRenewal::SendToSlot(int room, int slot, const void* frame, int size, bool onEventMap)
{
    for (const DoppelgangerMember& m : rooms_[room].Slots[slot].Members)
        if (gObjIndexInRange(m.Index) && gObj[m.Index].Connected > PLAYER_LOGGED &&
            (!onEventMap || OnEventMap(gObj[m.Index])))
            ClientPacketSend(m.Index, frame, size);
}

void CDoppelGangerRenewal::SendPlayMessages(int room)
{
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        GCLeaderZoneSend(room, slot);
        GCPlayInfoSend(room, slot);
    }
}

bool CDoppelGangerRenewal::PlaceRoomObject(int index, int room, int slot, int monsterClass, int x, int y)
{
    OBJECT_DATA& o = gObj[index];
    o.PosNum = -1;
    o.TargetNumber = -1;
    o.X = o.TX = o.OccupiedX = o.MoveTargetX = static_cast<int16_t>(x);
    o.Y = o.TY = o.OccupiedY = o.MoveTargetY = static_cast<int16_t>(y);
    o.StartX = static_cast<uint8_t>(x);
    o.StartY = static_cast<uint8_t>(y);
    o.MapNumber = static_cast<uint16_t>(82 + room);
    o.DoppelgangerRoom = room;
    o.DoppelgangerSlot = slot;
    const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(monsterClass);
    if (attr != nullptr)
        o.Level = static_cast<int16_t>(attr->Level);
    if (attr == nullptr || gObjInitMonsterByClass(index, monsterClass) == 0)
    {
        gObjDel(index);
        return false;
    }
    return true;
}

void CDoppelGangerRenewal::SetRoomObjectStats(OBJECT_DATA& o, int level, int life, int damageMin, int damageMax,
                                              int defence)
{
    o.Level = static_cast<int16_t>(level);
    o.Life = o.MaxLife = life;
    o.DamageMin = damageMin;
    o.DamageMax = damageMax;
    o.Defense = defence;
    o.RegenDelay = 1000;
}

void CDoppelGangerRenewal::GCStateSend(int room, int code)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xBF, 0x10, static_cast<uint8_t>(code)};
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
        for (const DoppelgangerMember& m : rooms_[room].Slots[slot].Members)
            if (Playing(m.Index))
                ClientPacketSend(m.Index, frame, sizeof frame);
}

void CDoppelGangerRenewal::GCRoomCodeSend(int room, int code)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x92, static_cast<uint8_t>(code)};
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
        for (const DoppelgangerMember& m : rooms_[room].Slots[slot].Members)
            if (Playing(m.Index))
                ClientPacketSend(m.Index, frame, sizeof frame);
}

void CDoppelGangerRenewal::GCLeaderZoneSend(int room, int slot)
{
    const DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    if (s.Registered == 0)
        return;
    const uint8_t frame[5] = {0xC1, 0x05, 0xBF, 0x0F, s.ForemostZone};
    for (const DoppelgangerMember& m : s.Members)
        if (Playing(m.Index))
            ClientPacketSend(m.Index, frame, sizeof frame);
}

void CDoppelGangerRenewal::GCPlayInfoSend(int room, int slot)
{
    const DoppelgangerRoom& r = rooms_[room];
    const DoppelgangerPartySlot& s = r.Slots[slot];
    if (s.Registered == 0)
        return;
    const int total = r.State == DG_STATE_TEAMBATTLE ? 180 : 600;
    const int left = total - static_cast<int>((GetTickCount() - r.StateTick) / 1000);
    std::vector<uint8_t> frame = {0xC1, 0, 0xBF, 0x12, static_cast<uint8_t>(left & 0xFF),
                                  static_cast<uint8_t>((left >> 8) & 0xFF), 0, 0};
    for (const DoppelgangerMember& m : s.Members)
    {
        if (!gObjIndexInRange(m.Index) || gObj[m.Index].Connected <= PLAYER_LOGGED)
            continue;
        const OBJECT_DATA& o = gObj[m.Index];
        frame.insert(frame.end(), {static_cast<uint8_t>(m.Index & 0xFF), static_cast<uint8_t>((m.Index >> 8) & 0xFF),
                                   static_cast<uint8_t>(82 + room),
                                   static_cast<uint8_t>(GetZoneIndex(slot, o.X, o.Y))});
        ++frame[6];
    }
    frame[1] = static_cast<uint8_t>(frame.size());
    for (const DoppelgangerMember& m : s.Members)
        if (Playing(m.Index))
            ClientPacketSend(m.Index, frame.data(), static_cast<int>(frame.size()));
}

void DoppelgangerOnDeathMessage(MonsterDeathMessage& message)
{
    if (message.monster.MapNumber < 82 || message.monster.MapNumber > 90)
        return;
    const int killer = message.killer;
    g_DoppleganerEvent.AddRoomKill(killer);
    const OBJECT_DATA* k = gObjIndexInRange(killer) ? &gObj[killer] : nullptr;
    int total = 0;
    int added = 0;
    if (k != nullptr && k->Type == OBJ_USER && k->Level >= 400 && k->ChangeUp >= 2 &&
        g_EventMapPointIntegration.AddDoppelgangerMobKill(killer, total, added))
        gLog.LogAdd("[EventMap Integration][DoppelgangerRenewal][MobKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d",
                    k->AccountID, k->Name, total, added);
}
