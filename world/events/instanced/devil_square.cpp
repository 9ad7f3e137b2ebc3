// Devil square: its two files, the schedule and the state machine with its notices and countdowns.
#include "world/events/instanced/devil_square.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/data/moments.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

CDevilSquare g_DevilSquare;

namespace
{
constexpr const char* kFailFormat = "[DevilSquare] Info file Load Fail [%s] [%s]";
constexpr int kLeaveGate = 27;
constexpr int kDefaultMaxLevel = 820;
constexpr uint32_t kMinuteMs = 60000;

bool IsSquareMap(int map)
{
    return map == 9 || map == 32;
}

using rules::IsPlayingUser;

bool InCastles(const OBJECT_DATA& o)
{
    return (o.MapNumber >= 11 && o.MapNumber <= 23) || o.MapNumber == 52 || o.MapNumber == 53;
}

bool OnGuardianOrDoppelgangerMap(const OBJECT_DATA& o)
{
    return (o.MapNumber >= 69 && o.MapNumber <= 72) || (o.MapNumber >= 82 && o.MapNumber <= 90);
}

template <class Pick>
void SendToUsers(const void* frame, int size, Pick pick)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (IsPlayingUser(gObj[i]) && pick(gObj[i]))
            ClientPacketSend(i, frame, size);
}

template <class Pick>
void NoticeToUsers(const std::string& text, Pick pick)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (IsPlayingUser(gObj[i]) && pick(gObj[i]))
            NoticeSendToUser(i, 0, 0, 0, 0, 0, 0, "%s", text.c_str());
}

std::string Text(int number, int value)
{
    return FillTextFields(gLanguage.GetText(number), {std::to_string(value)});
}

void Countdown(uint8_t kind, bool (*pick)(const OBJECT_DATA&))
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x92, kind};
    SendToUsers(frame, sizeof(frame), pick);
}

bool OutsideCastles(const OBJECT_DATA& o)
{
    return !InCastles(o);
}

bool OnSquareMaps(const OBJECT_DATA& o)
{
    return IsSquareMap(o.MapNumber);
}

// A square row of a section: its square number, or -1 (and the load stops) above 6.
int SquareOf(const pugi::xml_node& row)
{
    const int square = event_xml::Int(row, "Level");
    if (square > DEVIL_SQUARE_COUNT - 1)
    {
        gLog.MsgBox("[DevilSquare] Invalid Square Index [%d]", square);
        return -1;
    }
    return square;
}
}

CDevilSquare::CDevilSquare()
{
    for (int i = 0; i < DEVIL_SQUARE_COUNT; ++i)
        Grounds[i].Clear(i);
}

void CDevilSquare::LoadEventSettings(const std::string& path)
{
    for (int i = 0; i < DEVIL_SQUARE_COUNT; ++i)
        Grounds[i].Clear(i);
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    const pugi::xml_node root = doc.child("DevilSquare_Classic");
    DevilSquareEnable = event_xml::Enabled(root, EVENT_SWITCH_DEVIL_SQUARE);
    MaxPlayerPerRoom = event_xml::Int(root, "MaxPlayerPerRoom");
    DevilsEyeDropRate = event_xml::Int(root, "DevilsEyeDropRate");
    DevilsKeyDropRate = event_xml::Int(root, "DevilsKeyDropRate");
    MaxEnterCount = event_xml::Int(root, "MaxEnterCount", 4);
    const pugi::xml_node time = root.child("Time");
    Close = event_xml::Int(time, "Close");
    ToOpen = event_xml::Int(time, "ToOpen");
    PlayDuration = event_xml::Int(time, "PlayDuration");
    Schedule.clear();
    for (const pugi::xml_node& row : root.child("Schedule").children("Start"))
        Schedule.push_back({event_xml::Int(row, "Hour"), event_xml::Int(row, "Minute")});

    for (const pugi::xml_node& row : root.child("MonsterAppearanceSettings").children("Square"))
    {
        const int square = SquareOf(row);
        if (square < 0)
            return;
        Grounds[square].AddMonsterAppearance({static_cast<int16_t>(event_xml::Int(row, "MonsterIndex")),
                                              event_xml::Int(row, "SpawnStartTime"),
                                              event_xml::Int(row, "SpawnEndTime"), square});
    }
    for (const pugi::xml_node& row : root.child("BossAppearanceSettings").children("Square"))
    {
        const int square = SquareOf(row);
        if (square < 0)
            return;
        Grounds[square].AddBossAppearance({static_cast<int16_t>(event_xml::Int(row, "MonsterIndex")),
                                           event_xml::Int(row, "SpawnTime"), event_xml::Int(row, "StartX"),
                                           event_xml::Int(row, "StartY"), event_xml::Int(row, "EndX"),
                                           event_xml::Int(row, "EndY"), square});
    }
    for (const pugi::xml_node& row : root.child("RankingBonusSettings").children("Square"))
    {
        const int square = SquareOf(row);
        if (square < 0)
            return;
        const int place = event_xml::Int(row, "RankingPlace");
        // Only four places exist; a row for another one has nowhere to go.
        if (place < 0 || place >= DEVIL_SQUARE_PLACES)
        {
            gLog.LogAdd("[DevilSquare] RankingPlace %d of square %d ignored (0-3)", place, square);
            continue;
        }
        Grounds[square].Places[place] = {event_xml::Int(row, "ZenBonus"), event_xml::Int(row, "ExpBonus")};
    }
    for (const pugi::xml_node& row : root.child("RewardExpSettings").children("Square"))
    {
        const int square = SquareOf(row);
        if (square < 0)
            return;
        const float multiplier = event_xml::Real(row, "Multiplier");
        for (DevilSquareRankingPlace& place : Grounds[square].Places)
            place.ZenBonus = static_cast<int32_t>(static_cast<float>(place.ZenBonus) * multiplier);
    }
    for (const pugi::xml_node& row : root.child("EntryLevel").children("Square"))
    {
        const int square = event_xml::Int(row, "Level");
        if (square < 0 || square >= DEVIL_SQUARE_COUNT)
        {
            gLog.LogAdd("[DevilSquare] EntryLevel row of square %d ignored (0-6)", square);
            continue;
        }
        DevilSquareEntryLevel& level = EntryLevels[square];
        level.MinLevel = event_xml::Int(row, "MinLevel");
        const pugi::xml_attribute max = row.attribute("MaxLevel");
        level.MaxLevel = !max || std::strcmp(max.value(), "MAX") == 0 ? kDefaultMaxLevel : event_xml::Int(row, "MaxLevel");
        level.GateNumber = event_xml::Int(row, "GateNumber");
    }
}

void CDevilSquare::LoadMonsterList(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "%s file load fail (%s)"))
        return;
    SpotCount.fill(0);
    for (const pugi::xml_node& group : doc.child("DevilSquare_Classic").children("Monster"))
    {
        const int square = event_xml::Int(group, "EventLevel");
        if (square < 0 || square >= DEVIL_SQUARE_COUNT)
        {
            gLog.LogAdd("[DevilSquare][LoadMonster] EventLevel %d ignored (0-6)", square);
            continue;
        }
        const auto map = static_cast<uint8_t>(event_xml::Int(group, "MapNumber"));
        for (const pugi::xml_node& row : group.children("Spawn"))
        {
            int32_t& count = SpotCount[square];
            // The table holds ten rows a square; further rows are left out rather than written past it.
            if (count >= DEVIL_SQUARE_SPOTS)
            {
                gLog.LogAdd("[DevilSquare][LoadMonster] Monster Count Invalid");
                break;
            }
            DevilSquareMonsterSpot& s = Spots[square][count++];
            s.Class = static_cast<uint16_t>(event_xml::Int(row, "Index"));
            s.Map = map;
            s.Distance = static_cast<uint8_t>(event_xml::Int(row, "Distance"));
            s.StartX = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
            s.StartY = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
            s.EndX = static_cast<uint8_t>(event_xml::Int(row, "EndX"));
            s.EndY = static_cast<uint8_t>(event_xml::Int(row, "EndY"));
            s.Dir = static_cast<uint8_t>(event_xml::Int(row, "Dir"));
            s.Count = static_cast<uint8_t>(event_xml::Int(row, "Count"));
        }
        if (SpotCount[square] == DEVIL_SQUARE_SPOTS)
            gLog.LogAdd("[DevilSquare][LoadMonster] Monster Count Invalid");
    }
}

// The tick and the reload both run under the world lock, so the state changes here without a pause.
void CDevilSquare::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_DEVIL_SQUARE))
    {
        DevilSquareEnable = 0;
        State = DS_STATE_OFF;
        return;
    }
    if (DevilSquareEnable == 1)
    {
        State = DS_STATE_CLOSED;
        SetClose();
        return;
    }
    State = DS_STATE_OFF;
}

void CDevilSquare::Run()
{
    if (DevilSquareEnable != 1)
        return;
    switch (State)
    {
    case DS_STATE_CLOSED:
        ProcState_Closed();
        break;
    case DS_STATE_OPEN:
        ProcState_Open();
        break;
    case DS_STATE_PLAYING:
        ProcState_Playing();
        break;
    default:
        break;
    }
}

int CDevilSquare::GetSquareIndexByUserLevel(int index, int& gate) const
{
    gate = -1;
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return -1;
    const int level = gObj[index].Level + gObj[index].mLevel;
    for (int i = 0; i < DEVIL_SQUARE_COUNT; ++i)
        if (EntryLevels[i].MinLevel <= level && level <= EntryLevels[i].MaxLevel)
        {
            gate = EntryLevels[i].GateNumber;
            return i;
        }
    return -1;
}

void CDevilSquare::SyncStartTime()
{
    if (Schedule.empty())
        return;
    const std::tm now = platform::LocalTime(static_cast<std::time_t>(platform::Now()));
    const int current = now.tm_hour * 60 + now.tm_min;
    constexpr int kLimit = 24 * 60 + 60;
    const StartTime* later = nullptr;
    const StartTime* first = nullptr;
    for (const StartTime& s : Schedule)
    {
        const int at = s.Hour * 60 + s.Minute;
        if (at >= kLimit)
            continue;
        if (at > current && (later == nullptr || at < later->Hour * 60 + later->Minute))
            later = &s;
        if (first == nullptr || at < first->Hour * 60 + first->Minute)
            first = &s;
    }
    if (later != nullptr)
        RemainMinutes = (later->Hour - now.tm_hour) * 60 + later->Minute - now.tm_min;
    else if (first != nullptr)
        RemainMinutes = (first->Hour + 24 - now.tm_hour) * 60 + first->Minute - now.tm_min;
}

void CDevilSquare::Arm(int32_t minutes)
{
    RemainMinutes = minutes;
    const uint32_t now = GetTickCount();
    if (RemainMinutes > 1)
    {
        RemainSeconds = -1;
        LastActTick = now + kMinuteMs;
    }
    else
    {
        RemainSeconds = 60;
        LastActTick = now;
    }
    CountdownSent = 0;
}

template <class PerMinute, class CountdownStep>
bool CDevilSquare::Count(PerMinute perMinute, CountdownStep countdown)
{
    const uint32_t now = GetTickCount();
    if (RemainSeconds == -1)
    {
        if (static_cast<int32_t>(now - LastActTick) < 0)
            return false;
        --RemainMinutes;
        perMinute();
        if (RemainMinutes <= 1)
        {
            RemainSeconds = 60;
            LastActTick = now;
        }
        else
            LastActTick = now + kMinuteMs;
        return false;
    }
    const auto elapsed = static_cast<int32_t>((now - LastActTick) / 1000);
    if (elapsed <= 0)
        return false;
    RemainSeconds -= elapsed;
    LastActTick += static_cast<uint32_t>(elapsed) * 1000;
    if (RemainSeconds <= 30 && CountdownSent == 0)
    {
        countdown();
        CountdownSent = 1;
    }
    return RemainSeconds < 1;
}

void CDevilSquare::ProcState_Closed()
{
    const auto perMinute = [this] {
        DeleteSquareMonsters();
        for (int i = 0; i < ObjectTableCount(); ++i)
            if (gObj[i].Connected == PLAYER_PLAYING && IsSquareMap(gObj[i].MapNumber))
                gObjMoveGate(i, kLeaveGate);
        for (CMapItem& item : MapC[9].m_Item)
            if (!item.IsFree())
                item.State = MAP_ITEM_STATE_LEAVING;
        if (RemainMinutes <= 15 && RemainMinutes % 5 == 0)
            NoticeToUsers(Text(5, RemainMinutes), OutsideCastles);
    };
    if (!Count(perMinute, [] { Countdown(0, OutsideCastles); }))
        return;
    NoticeToUsers(gLanguage.GetText(4), OutsideCastles);
    g_EventMapPointIntegration.VD_SendEventMapInfo(EVENT_MAP_DEVIL_SQUARE, 1);
    State = DS_STATE_OPEN;
    Arm(ToOpen);
}

void CDevilSquare::ProcState_Open()
{
    const auto perMinute = [this] {
        DeleteSquareMonsters();
        if (RemainMinutes <= 0)
            return;
        const std::string text = Text(6, RemainMinutes);
        GCEventStateSendAll(EVENT_MAP_DEVIL_SQUARE, 1);
        NoticeToUsers(text, OutsideCastles);
    };
    const auto countdown = [] {
        Countdown(1, [](const OBJECT_DATA& o) { return !InCastles(o) && !OnGuardianOrDoppelgangerMap(o); });
    };
    if (!Count(perMinute, countdown))
        return;
    StartPlay();
    State = DS_STATE_PLAYING;
    ClearScores();
    SetMonsters();
    Arm(PlayDuration);
    for (const CDevilSquareGround& g : Grounds)
        gLog.LogAdd("[Devil Square] (%d) Devil Square Quest Start (UserCount:%d)", g.Square + 1, g.UserCount);
    if (g_EventMapPointIntegration.Enable == 0)
        return;
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || !IsSquareMap(o.MapNumber))
            continue;
        uint8_t* count = g_EventMapPointIntegration.CountOf(o, EVENT_MAP_DEVIL_SQUARE);
        if (count == nullptr)
            continue;
        ++*count;
        g_EventMapPointIntegration.Set_EventMapEnterCount(&o);
        g_EventMapPointIntegration.Send_EventMapEnterCount(i, 1);
        int gate = 0;
        const int zone = GetSquareIndexByUserLevel(i, gate);
        gLog.LogAdd("[Devilsquare][EnterCountLimit]Acc:%s, Name:%s, Class:%d, Zone:%d, cnt:%d", o.AccountID, o.Name,
                    o.Class, zone >= 0 ? zone + 1 : 0, *count);
    }
}

void CDevilSquare::StartPlay()
{
    const std::string inside = gLanguage.GetText(8);
    const std::string outside = gLanguage.GetText(9);
    for (int i = 0; i < ObjectTableCount(); ++i)
        if (gObj[i].Connected == PLAYER_PLAYING)
            NoticeSendToUser(i, 0, 0, 0, 0, 0, 0, "%s",
                             IsSquareMap(gObj[i].MapNumber) ? inside.c_str() : outside.c_str());
    GCEventStateSendAll(EVENT_MAP_DEVIL_SQUARE, 0);
    g_EventMapPointIntegration.VD_SendEventMapInfo(EVENT_MAP_DEVIL_SQUARE, 2);
    gLog.LogAdd("[DevilSquare] Start Event");
}

void CDevilSquare::ProcState_Playing()
{
    const auto perMinute = [this] {
        if (RemainMinutes <= 0)
            return;
        if (RemainMinutes % 5 == 0)
        {
            const std::string text = Text(7, RemainMinutes);
            gLog.LogAdd("%s", text.c_str());
            NoticeToUsers(text, OnSquareMaps);
        }
        for (CDevilSquareGround& g : Grounds)
            g.RegenBossMonster(PlayDuration - RemainMinutes);
    };
    if (!Count(perMinute, [] { Countdown(2, OnSquareMaps); }))
        return;
    State = DS_STATE_CLOSED;
    SetClose();
}

void CDevilSquare::SetClose()
{
    gLog.LogAdd("[DevilSquare] Close");
    DeleteSquareMonsters();
    CalcScores();
    for (CDevilSquareGround& g : Grounds)
        g.UserCount = 0;
    RemainMinutes = Close;
    SyncStartTime();
    Arm(RemainMinutes);
}

std::optional<PenaltySpared> DevilSquareSparesDeath(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const int map = v.MapNumber;
    if (map == 9 || map == 32)
    {
        if (k.Type == OBJ_MONSTER)
            gLog.LogAdd("[DevilSquare] Dead In DevilSquare [%s][%s][%s]", v.AccountID, v.Name, k.Name);
        return PenaltySpared{};
    }
    return std::nullopt;
}
