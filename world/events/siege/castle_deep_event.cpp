#include "world/events/siege/castle_deep_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/siege/castle_siege.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/links/crywolf_requests.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/wire/client/notice_senders.h"
#include "world/data/moments.h"
#include "world/wire/item_create.h"
#include "world/data/value_ranges.h"
#include "world/objects/world_texts.h"

#include <pugixml.hpp>

#include <algorithm>

CCastleDeepEvent g_CastleDeepEvent;

namespace
{
constexpr int kCastleMap = 30;
constexpr int kAssaultMark = 62;
constexpr int kCellTries = 30;
constexpr int32_t kFiveMinutes = 300000;
constexpr uint32_t kEndWait = 600000;

int Clamp(int v)
{
    return std::clamp(v, 1, 255);
}
} // namespace

void CCastleDeepEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[CastleDeep Event] Info file Load Fail [%s] [%s]"))
        return;
    CsLock guard(lock_);
    Types.clear();
    Rates.clear();
    WavesByType.clear();
    MembersByType.clear();
    Schedule.clear();
    PendingWaves.clear();
    const pugi::xml_node root = doc.child("LorenDeepEvent");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_CASTLE_ASSAULT);
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Start"))
        Schedule.emplace_back(event_xml::Int(row, "Hour"), event_xml::Int(row, "Minute"));
    for (const pugi::xml_node& row : event_xml::Rows(root.child("AssaultTypeSettings"), "Assault"))
    {
        const int type = event_xml::Int(row, "Type");
        Types.push_back(type);
        Rates.push_back(event_xml::Int(row, "AppearanceRate"));
        WavesByType[type];
        MembersByType[type];
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("AssaultGroupSettings"), "Assault"))
    {
        const auto waves = WavesByType.find(event_xml::Int(row, "Type"));
        if (waves != WavesByType.end())
            waves->second.push_back({event_xml::Int(row, "MonsterGroup"), event_xml::Int(row, "SpawnTime")});
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("AssaultGroupMember"), "Assault"))
    {
        const int type = event_xml::Int(row, "Type");
        const auto members = MembersByType.find(type);
        if (members == MembersByType.end())
            continue;
        CastleDeepMember m{event_xml::Int(row, "MonsterGroup"), event_xml::Int(row, "MonsterIndex"),
                           event_xml::Int(row, "MonsterCount"), event_xml::Int(row, "StartX"),
                           event_xml::Int(row, "StartY"),       event_xml::Int(row, "EndX"),
                           event_xml::Int(row, "EndY")};
        // A box without width or height has no cell to draw from.
        if (Clamp(m.EndX) <= Clamp(m.StartX) || Clamp(m.EndY) <= Clamp(m.StartY))
        {
            gLog.LogAddColor(LOG_RED, "[CastleDeep Event] Member row refused - empty box (Type:%d, Group:%d)", type,
                             m.Group);
            continue;
        }
        members->second.push_back(m);
    }
    gLog.LogAdd("%s file load!", path.c_str());
}

void CCastleDeepEvent::SyncStartTime()
{
    if (Schedule.empty())
    {
        gLog.LogAddColor(LOG_RED, "[CastleDeep Event] No Schedule Time Data");
        SetState(0);
        return;
    }
    const std::tm now = platform::LocalNow();
    const int current = now.tm_hour * 60 + now.tm_min;
    const std::pair<int32_t, int32_t>* next = nullptr;
    for (const auto& row : Schedule)
        if (row.first * 60 + row.second > current && (next == nullptr || row.first * 60 + row.second < next->first * 60 + next->second))
            next = &row;
    int dayShift = 0;
    if (next == nullptr)
    {
        dayShift = 24;
        for (const auto& row : Schedule)
            if (next == nullptr || row.first * 60 + row.second < next->first * 60 + next->second)
                next = &row;
    }
    TimeCounter = (((next->first - now.tm_hour + dayShift) * 60 + next->second - now.tm_min) * 60 - now.tm_sec) * 1000;
    LastSecondTick = GetTickCount();
    gLog.LogAdd("[CastleDeep Event] Sync Start Time. [%d] min remain (START HOUR:%d, MIN:%d)", TimeCounter / 60000,
                next->first, next->second);
    LastAnnouncedMinute = 5;
}

void CCastleDeepEvent::Run()
{
    if (Enable == 0)
        return;
    if (State == 1)
        ProcState_Closed();
    else if (State == 2)
        ProcState_Playing();
}

void CCastleDeepEvent::SendGroupNotice(int number)
{
    if (g_CastleSiege.MapSvrGroup >= 0)
        GDReqCrywolfGroupNotice(g_CastleSiege.MapSvrGroup, gLanguage.GetText(number));
}

void CCastleDeepEvent::BeginPlaying()
{
    State = 2;
    EndWait = 0;
    EndWaitTick = 0;
    TimeCounter = 0;
    ClearAssaultMonsters();
    StartAssault();
}

void CCastleDeepEvent::ProcState_Closed()
{
    const uint32_t now = GetTickCount();
    if (now - LastSecondTick >= 1000)
    {
        TimeCounter -= static_cast<int32_t>(now - LastSecondTick);
        LastSecondTick = now;
        if (Enable != 0 && TimeCounter > 0 && TimeCounter <= kFiveMinutes)
        {
            const int minutes = TimeCounter / 60000;
            if (minutes != LastAnnouncedMinute)
            {
                LastAnnouncedMinute = minutes;
                if (minutes == 4)
                    SendGroupNotice(213);
            }
        }
        gLog.LogAddDetail(" [CastleDeep Event] ProcState_Closed()\tLEFT-MIN:%d", TimeCounter / 60000);
    }
    if (TimeCounter > 0)
        return;
    SendGroupNotice(214);
    if (Enable != 0 && State <= 2)
        BeginPlaying();
    else if (Enable == 0)
        State = 0;
    gLog.LogAdd("[CastleDeep Event] - Event Started");
}

void CCastleDeepEvent::StartAssault()
{
    if (Types.empty())
    {
        gLog.LogAdd("[CastleDeep Event] Start Fail - No Assult Data");
        SetState(0);
        return;
    }
    ChosenType = -1;
    for (int draw = 0; draw < 100 && ChosenType < 0; ++draw)
    {
        const size_t pick = static_cast<size_t>(platform::rand()) % Types.size();
        if (platform::rand() % 100 < Rates[pick])
            ChosenType = Types[pick];
    }
    if (ChosenType < 0)
    {
        gLog.LogAdd("[CastleDeep Event] Start Fail - bDoStart == FALSE");
        SetState(0);
        return;
    }
    const auto waves = WavesByType.find(ChosenType);
    if (waves == WavesByType.end())
    {
        SetState(0);
        return;
    }
    PendingWaves.clear();
    for (const CastleDeepWave& w : waves->second)
        PendingWaves.emplace(w.Group, w.SpawnMinute); // the first row of a group wins
}

void CCastleDeepEvent::ProcState_Playing()
{
    const uint32_t now = GetTickCount();
    if (now - LastSecondTick >= 1000)
    {
        TimeCounter += static_cast<int32_t>(now - LastSecondTick);
        LastSecondTick = now;
        const int minutes = TimeCounter / 60000;
        for (auto it = PendingWaves.begin(); it != PendingWaves.end(); ++it)
        {
            if (it->second != minutes)
                continue;
            SpawnAssaultGroup(ChosenType, it->first);
            PendingWaves.erase(it);
            break;
        }
        gLog.LogAddDetail("[CastleDeep Event] ProcState_Playing() LEFT-MSEC:%d", minutes);
    }
    if (!PendingWaves.empty())
        return;
    if (EndWait == 0)
    {
        EndWait = 1;
        EndWaitTick = now;
        return;
    }
    if (now - EndWaitTick <= kEndWait)
        return;
    GCNoticeSendAll(gLanguage.GetText(215));
    if (Enable != 0)
    {
        State = 1;
        SyncStartTime();
    }
    else
        State = 0;
    // Once, when the assault closes (not on every tick of the ten-minute wait).
    gLog.LogAdd("[CastleDeep Event] - Event Ended");
}

void CCastleDeepEvent::SetState(int state)
{
    if (State < 0 || State > 2)
        return;
    switch (state)
    {
    case 0:
        State = 0;
        break;
    case 1:
        if (Enable != 0)
        {
            State = 1;
            SyncStartTime();
        }
        else
            State = 0;
        break;
    case 2:
        BeginPlaying();
        break;
    default:
        break;
    }
}

void CCastleDeepEvent::ClearAssaultMonsters()
{
    for (int i = 0; gObj != nullptr && i < gConfigread.MonsterCount && i < ObjectTableCount(); ++i)
    {
        const OBJECT_DATA& o = gObj[i];
        if (o.MapNumber == kCastleMap && o.Connected == PLAYER_PLAYING && o.Attribute == kAssaultMark)
            gObjDel(i);
    }
}

void CCastleDeepEvent::SpawnAssaultGroup(int type, int group)
{
    const auto members = MembersByType.find(type);
    if (members == MembersByType.end() || !MapC[kCastleMap].HasTerrain())
        return;
    for (const CastleDeepMember& m : members->second)
    {
        if (m.Group != group)
            continue;
        const int sx = Clamp(m.StartX), sy = Clamp(m.StartY), ex = Clamp(m.EndX), ey = Clamp(m.EndY);
        for (int n = 0; n < m.Count; ++n)
        {
            int x = -1, y = -1;
            for (int attempt = 0; attempt < kCellTries; ++attempt)
            {
                const int cx = sx + platform::rand() % (ex - sx);
                const int cy = sy + platform::rand() % (ey - sy);
                if (MapC[kCastleMap].GetCellAttribute(cx, cy) == 0)
                {
                    x = cx;
                    y = cy;
                    break;
                }
            }
            if (x < 0)
                continue;
            const int index = PutUpEventObject({kCastleMap, x, y, x, y, 0, m.MonsterClass});
            if (index < 0)
                continue;
            OBJECT_DATA& o = gObj[index];
            o.Attribute = kAssaultMark;
            o.RegenDelay = 1000;
            o.Dir = static_cast<uint8_t>(platform::rand() % 8);
            o.MonsterActionTick = GetTickCount();
        }
    }
}

namespace
{
constexpr int kCastleBossAttribute = 62;
constexpr int kCastleRewardItem = 7181;

void CastleMapBossSteps(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const bool playing = k.Type == OBJ_USER && k.Connected == PLAYER_PLAYING;
    if (v.Class == 295)
    {
        if (playing)
            gLog.LogAdd("[CastleDeep Event] [%s][%s] Boss Monster Killed : %s", k.AccountID, k.Name, v.Name);
        else
            gLog.LogAdd("[CastleDeep Event] Boss Monster Killed : %s", v.Name);
        GCNoticeSendAllType((playing ? FillTextNames(218, {k.Name}) : FillTextNames(219, {})).c_str(), 0);
    }
    else if (IsInRange(v.Class, 300, 303))
    {
        const bool reward = g_CastleDeepEvent.RewardSwitches[0] != 0 && g_CastleDeepEvent.RewardSwitches[1] != 0;
        ItemCreate(k.m_Index, k.MapNumber, k.X, k.Y, reward ? kCastleRewardItem : -1, 0, 0, 0, 0, 0, k.m_Index, 0, 0,
                   0, nullptr, 0);
        GCNoticeSendAllType((playing ? FillTextNames(216, {k.Name}) : FillTextNames(217, {})).c_str(), 0);
    }
}
} // namespace

void CastleDeepOnMonsterDies(Death& death)
{
    if (rules::IsCastleSiegeServer() && death.victim.Attribute == kCastleBossAttribute)
        CastleMapBossSteps(death.victim, death.killer);
}
