#include "world/events/world/last_man_standing.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "world/drops/event_item_bags.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/base/data_text.h"

#include <pugixml.hpp>

CLastManStanding g_LastManStanding;

namespace
{
constexpr int kMinutesPerDay = 24 * 60;
constexpr int kEndTicks = 260;
constexpr int kLeaveGate = 17;
constexpr int kRewardBag = 51;
constexpr int kLowestLevel = 7;
constexpr const char* kTag = "[PVP_LastManStanding]";

bool PlayingUser(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].Type == OBJ_USER &&
           gObj[index].lpUserData != nullptr && gObj[index].CloseCount < 0;
}

std::string Text(int number, std::initializer_list<std::string_view> values)
{
    return FillDataText(gLanguage.GetText(number), values);
}

void ToPlayer(int index, const std::string& text)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", text.c_str());
}

LastManStandingPlayer* FindEntry(LastManStandingRoom* room, int index)
{
    if (room != nullptr)
        for (LastManStandingPlayer& p : room->Players)
            if (p.Index == index)
                return &p;
    return nullptr;
}

void ClearMark(OBJECT_DATA& o)
{
    if (o.lpUserData == nullptr)
        return;
    o.lpUserData->LastManStandingEntry = 0;
    o.lpUserData->LastManStandingRoom = LMS_NO_ROOM;
}
} // namespace

void CLastManStanding::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "[PVP_LastManStanding] - Can't Load %s (%s)"))
        return;
    const pugi::xml_node root = doc.child("LastManStanding");
    Enable = event_xml::Flag(root, "Enable") ? 1 : 0;
    DieCount = event_xml::Int(root, "DieCount");
    MinPlayers = event_xml::Int(root, "MinPlayers");
    MaxPlayers = event_xml::Int(root, "MaxPlayers");
    const pugi::xml_node event = root.child("Event");
    Duration = event_xml::Int(event, "Duration");
    MapNumber = event_xml::Int(event, "MapNumber");
    const pugi::xml_node reg = root.child("Registration");
    RegistrationTime = event_xml::Int(reg, "Time");
    NpcClass = event_xml::Int(reg, "NPCIndex");
    NpcMap = event_xml::Int(reg, "MapNumber");
    NpcX = event_xml::Int(reg, "PosX");
    NpcY = event_xml::Int(reg, "PosY");
    NpcDir = event_xml::Int(reg, "Dir");
    ReqSpecialItem = event_xml::Int(reg, "ReqSpecialItem");
    ItemCode = event_xml::Int(reg, "ItemCat") * 512 + event_xml::Int(reg, "ItemIndex");
    SpecialItemCount = event_xml::Int(reg, "SpecialItemCount");
    ReqMoney = event_xml::Int(reg, "ReqMoney");
    // The file's schedule replaces the one held, so that a row removed from the file stops starting the event.
    schedule_.clear();
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Start"))
        schedule_.emplace_back(static_cast<uint8_t>(event_xml::Int(row, "Hour")),
                               static_cast<uint8_t>(event_xml::Int(row, "Minute")));
    roomCount_ = 0;
    for (const pugi::xml_node& row : event_xml::Rows(root.child("RoomSettings"), "Room"))
    {
        if (roomCount_ == LMS_ROOMS)
        {
            gLog.LogAdd("%s more than %d rooms: the rest left out", kTag, LMS_ROOMS);
            break;
        }
        LastManStandingRoom& r = rooms_[static_cast<size_t>(roomCount_++)];
        r.MinReset = static_cast<int16_t>(event_xml::Int(row, "MinReset"));
        r.MaxReset = static_cast<int16_t>(event_xml::Int(row, "MaxReset"));
        r.MapNumber = static_cast<uint8_t>(event_xml::Int(row, "MapNumber"));
        r.StartX = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
        r.StartY = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
        r.EndX = static_cast<uint8_t>(event_xml::Int(row, "EndX"));
        r.EndY = static_cast<uint8_t>(event_xml::Int(row, "EndY"));
    }
}

void CLastManStanding::AddRegistrationNpc()
{
    if (gConfigread.ServerType != SERVER_TYPE_NORMAL)
        return;
    DeleteEventObject(npcIndex_);
    npcIndex_ = PutUpEventObject({NpcMap, NpcX, NpcY, NpcX, NpcY, NpcDir, NpcClass});
    if (npcIndex_ < 0)
        return gLog.LogAddColor(LOG_RED, "%s Failed to add Registration NPC", kTag);
    gLog.LogAdd("%s Registration NPC Added [%d][%d][%d]", kTag, NpcMap, NpcX, NpcY);
}

bool CLastManStanding::GetRegistration(LmsRegistration& out) const
{
    if (MapNumber < 0)
        return false;
    out.active = Enable != 0;
    out.map = NpcMap;
    out.x = NpcX;
    out.y = NpcY;
    out.open = roomCount_ > 0 && rooms_[0].State == 1;
    out.itemCode = ReqSpecialItem != 0 ? ItemCode : -1;
    out.itemCount = ReqSpecialItem != 0 ? SpecialItemCount : 0;
    out.fee = ReqMoney;
    return true;
}

bool CLastManStanding::IsRegisteredUser(int index) const
{
    return gObjIsUserIndex(index) && gObj[index].lpUserData != nullptr &&
           gObj[index].lpUserData->LastManStandingEntry == 1;
}

bool CLastManStanding::RegisterUser(int index)
{
    if (!PlayingUser(index))
        return false;
    OBJECT_DATA& o = gObj[index];
    const int resets = o.lpUserData->Resets;
    for (int i = 0; i < roomCount_; ++i)
    {
        LastManStandingRoom& r = rooms_[static_cast<size_t>(i)];
        if (resets < r.MinReset || resets > r.MaxReset || o.Level < kLowestLevel)
            continue;
        if (r.Registered >= MaxPlayers || r.Registered >= LMS_ROOM_PLAYERS)
        {
            ToPlayer(index, Text(355, {}));
            return false;
        }
        for (LastManStandingPlayer& p : r.Players)
            if (p.Index == 0)
            {
                p = {index, 0, 0, 0};
                break;
            }
        o.lpUserData->LastManStandingEntry = 1;
        o.lpUserData->LastManStandingRoom = static_cast<uint8_t>(i);
        ++r.Registered;
        gLog.LogAdd("%s[%s][%s] Register on room [%d]", kTag, o.AccountID, o.Name, i);
        return true;
    }
    ToPlayer(index, Text(356, {}));
    return false;
}

LastManStandingRoom* CLastManStanding::RoomOf(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return nullptr;
    const int room = gObj[index].lpUserData->LastManStandingRoom;
    return room < roomCount_ ? &rooms_[static_cast<size_t>(room)] : nullptr;
}

void CLastManStanding::DelUser(int index, bool countedAlive)
{
    if (!gObjIsUserIndex(index))
        return gLog.LogAdd("%s Invalid index %d", kTag, index);
    LastManStandingRoom* r = RoomOf(index);
    LastManStandingPlayer* entry = FindEntry(r, index);
    if (entry == nullptr)
        return gLog.LogAdd("%s  DelUser() user not found... %d ", kTag, index);
    OBJECT_DATA& o = gObj[index];
    const int room = o.lpUserData->LastManStandingRoom;
    *entry = {};
    ClearMark(o);
    if (countedAlive)
        --r->Alive;
    gObjMoveGate(index, kLeaveGate);
    gLog.LogAdd("%s Room [%d] Delete user [%s]", kTag, room, o.Name);
}

void CLastManStanding::UserQuit(int index)
{
    LastManStandingRoom* r = RoomOf(index);
    LastManStandingPlayer* entry = FindEntry(r, index);
    if (entry == nullptr)
        return gLog.LogAdd("%s  UserQuit() user not found... %d ", kTag, index);
    OBJECT_DATA& o = gObj[index];
    const int room = o.lpUserData->LastManStandingRoom;
    *entry = {};
    ClearMark(o);
    if (r->State == 1)
        --r->Registered;
    // A player who logs out of the fight no longer counts as alive, or his room would wait for the time limit.
    if (r->State == 2 || r->State == 3)
        --r->Alive;
    gLog.LogAdd("%s Room [%d] Delete user [%s]", kTag, room, o.Name);
}

void CLastManStanding::NoticeToRegistered(const std::string& text) const
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && IsRegisteredUser(i))
            NoticeSendToUser(i, 0, 0, 0, 0, 0, 0, "%s", text.c_str());
}

void CLastManStanding::RewardSurvivors(int room, int text)
{
    LastManStandingRoom& r = rooms_[static_cast<size_t>(room)];
    for (LastManStandingPlayer& p : r.Players)
    {
        if (p.Index <= 0 || p.Kills < 1 || !gObjIsUserIndex(p.Index))
            continue;
        p.Rewarded = 1;
        g_EventItemsBagManager.DropItemsNearUser(kRewardBag, p.Index);
        NoticeToRegistered(Text(text, {gObj[p.Index].Name, std::to_string(room), std::to_string(p.Kills)}));
        gLog.LogAdd("%s Room [%d] reward user [%s]", kTag, room, gObj[p.Index].Name);
    }
    r.State = 4;
    r.EndCountdown = kEndTicks;
}

void CLastManStanding::ProcessKill(OBJECT_DATA* victim, OBJECT_DATA* killer)
{
    if (victim == nullptr || killer == nullptr)
        return;
    LastManStandingRoom* r = RoomOf(victim->m_Index);
    if (r == nullptr)
        return;
    const int room = victim->lpUserData->LastManStandingRoom;
    // The kill counts before the victim may leave, so that a winning blow is among the winner's kills.
    for (LastManStandingPlayer& p : r->Players)
        if (p.Index == killer->m_Index && p.Index > 0)
        {
            ++p.Kills;
            ToPlayer(killer->m_Index, Text(363, {std::to_string(p.Kills)}));
            gLog.LogAdd("%s Room [%d] [%d] Killed [%d] Score [%d] [%s]", kTag, room, killer->m_Index, victim->m_Index,
                        p.Kills, killer->Name);
        }
    for (LastManStandingPlayer& p : r->Players)
    {
        if (p.Index != victim->m_Index || p.Index <= 0)
            continue;
        ++p.Deaths;
        gLog.LogAdd("%s Room [%d] [%d] Killed [%d] Death[%d] [%s]", kTag, room, killer->m_Index, victim->m_Index,
                    p.Deaths, victim->Name);
        if (p.Deaths < DieCount)
            break;
        ToPlayer(victim->m_Index, Text(361, {}));
        DelUser(victim->m_Index);
        if (r->Alive == 1)
            RewardSurvivors(room, 362);
        break;
    }
}

void CLastManStanding::MoveIn(int room)
{
    LastManStandingRoom& r = rooms_[static_cast<size_t>(room)];
    for (LastManStandingPlayer& p : r.Players)
    {
        if (p.Index <= 0)
            continue;
        if (!PlayingUser(p.Index))
        {
            // Not moved in, so never counted alive: lowering the count would let the room be won at once.
            DelUser(p.Index, false);
            gLog.LogAdd("%s Room [%d] Move user fail, user is offline", kTag, room);
            continue;
        }
        ++r.Alive;
        const int r1 = platform::rand();
        const int r2 = platform::rand();
        const int width = std::max(1, r.EndX - r.StartX);
        const int height = std::max(1, r.EndY - r.StartY);
        gObjTeleport(p.Index, r.MapNumber, r.StartX + r2 % width, r.StartY + r1 % height);
        gLog.LogAdd("%s Room [%d] Move all user", kTag, room);
    }
}

void CLastManStanding::EndRoom(int room)
{
    LastManStandingRoom& r = rooms_[static_cast<size_t>(room)];
    for (LastManStandingPlayer& p : r.Players)
    {
        if (p.Index <= 0)
            continue;
        const int index = p.Index;
        p = {};
        if (!gObjIsUserIndex(index))
        {
            gLog.LogAdd("%s Invalid index %d", kTag, index);
            continue;
        }
        ClearMark(gObj[index]);
        gObjMoveGate(index, kLeaveGate);
        gLog.LogAdd("%s Room [%d] Delete user [%s]", kTag, room, gObj[index].Name);
    }
    r.Registered = r.Alive = 0;
    r.State = 0;
    for (int i = 0; i < roomCount_; ++i)
        if (rooms_[static_cast<size_t>(i)].State != 0)
            return gLog.LogAdd("%s Room [%d] bState != 0", kTag, i);
    gLog.LogAdd("%s Room [%d] Event end", kTag, room);
    started_ = false;
    startMinute_ = 0;
}

void CLastManStanding::Run()
{
    if (Enable == 0)
        return;
    const std::tm t = platform::LocalNow();
    const int now = t.tm_hour * 60 + t.tm_min;
    if (!started_)
    {
        bool due = false;
        for (const auto& [hour, minute] : schedule_)
            due = due || (hour == t.tm_hour && minute == t.tm_min);
        if (!due)
            return;
        started_ = true;
        startMinute_ = now;
    }
    // Minutes since the start, carried over midnight.
    const int elapsed = (now - startMinute_ + kMinutesPerDay) % kMinutesPerDay;
    const std::string mapName = gLanguage.GetMapName(NpcMap);
    for (int i = 0; i < roomCount_; ++i)
    {
        LastManStandingRoom& r = rooms_[static_cast<size_t>(i)];
        if (elapsed == 0 && r.State == 0)
        {
            if (i == 0)
                NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s",
                                Text(357, {mapName, std::to_string(RegistrationTime)}).c_str());
            r.State = 1;
        }
        else if (elapsed == RegistrationTime && r.State == 1)
        {
            if (i == 0)
                NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", Text(358, {mapName}).c_str());
            if (r.Registered < MinPlayers)
            {
                EndRoom(i);
                gLog.LogAdd("%s Room [%d] - NOT ENOUGH USER", kTag, i);
                continue;
            }
            r.State = 2;
            MoveIn(i);
            gLog.LogAdd("%s Room [%d] - State = 2", kTag, i);
            gLog.LogAdd("%s Move All users Room[%d]", kTag, i);
        }
        else if (elapsed == RegistrationTime + 1 && r.State == 2)
        {
            if (i == 0)
                NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", Text(359, {mapName}).c_str());
            r.State = 3;
            gLog.LogAdd("%s Room [%d] - State = 3", kTag, i);
        }
        if (r.State == 3)
        {
            for (LastManStandingPlayer& p : r.Players)
                if (p.Index > 0 && gObjIsUserIndex(p.Index) && gObj[p.Index].MapNumber != r.MapNumber)
                {
                    gLog.LogAdd("%s User %s left the map.", kTag, gObj[p.Index].Name);
                    DelUser(p.Index);
                }
            if (r.Alive <= 1)
            {
                RewardSurvivors(i, 360);
                gLog.LogAdd("%s Room [%d] - State = 4", kTag, i);
                continue;
            }
            if (elapsed > RegistrationTime + Duration + 1)
            {
                NoticeSendToAll(0, 0, 0, 0, 0, 0, "%s", Text(348, {mapName}).c_str());
                gLog.LogAdd("%s Room [%d] - State = OVER_TIME", kTag, i);
                EndRoom(i);
            }
        }
        else if (r.State == 4 && --r.EndCountdown <= 0)
            EndRoom(i);
    }
}

int CLastManStanding::GetMapNumber() const
{
    return MapNumber;
}

int CLastManStanding::GetRoomState(int room) const
{
    return room >= 0 && room < roomCount_ ? rooms_[static_cast<size_t>(room)].State : 0;
}

int CLastManStanding::GetUserRoomState(int index) const
{
    if (!IsRegisteredUser(index))
        return -1;
    const int room = gObj[index].lpUserData->LastManStandingRoom;
    return room < roomCount_ ? rooms_[static_cast<size_t>(room)].State : -1;
}

bool CLastManStanding::IsInRunningRoom(int index, int roomUserIndex) const
{
    return gObjIndexInRange(index) && gObj[index].MapNumber == MapNumber && GetUserRoomState(roomUserIndex) >= 2;
}

void LastManStandingOnLogOut(OBJECT_DATA& obj)
{
    // A registered player leaves his room from any map: a slot kept for him would move the slot's next player in.
    if (g_LastManStanding.IsRegisteredUser(obj.m_Index))
        g_LastManStanding.UserQuit(obj.m_Index);
}

void LastManStandingOnPenalty(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const int map = v.MapNumber;
    if (k.Type == OBJ_USER && map == g_LastManStanding.GetEventMap() && k.MapNumber == map)
        g_LastManStanding.ProcessKill(&v, &k);
}

std::optional<EventSaysYes> LastManStandingTakesKill(const OBJECT_DATA& killer, const OBJECT_DATA&)
{
    const int room = g_LastManStanding.GetUserRoomState(killer.m_Index);
    if (room == 3 || room == 4)
        return EventSaysYes{};
    return std::nullopt;
}

std::optional<EventSaysYes> LastManStandingFightsInRoom(const OBJECT_DATA& player, int roomUser)
{
    const USER_DATA* user = player.lpUserData;
    if (user != nullptr && user->LastManStandingEntry == 1 && g_LastManStanding.IsInRunningRoom(player.m_Index, roomUser))
        return EventSaysYes{};
    return std::nullopt;
}
