#include "world/events/instanced/chaos_castle.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

CChaosCastle g_ChaosCastle;

const ChaosCastleConstants kChaosCastleTable[CHAOS_CASTLE_COUNT] = {
    {18, 82, 25000, 500, 1000, 1, 2, 4},    {19, 83, 80000, 1000, 1500, 1, 3, 4},
    {20, 84, 150000, 1500, 2000, 1, 3, 4},  {21, 85, 250000, 2000, 2500, 2, 2, 4},
    {22, 86, 400000, 2500, 3000, 2, 3, 5},  {23, 87, 650000, 3000, 3500, 2, 3, 5},
    {53, 272, 850000, 4000, 4500, 2, 4, 6},
};

namespace
{
constexpr int kNoLevel = 820;

bool ValidCastle(int castle)
{
    return castle >= 0 && castle < CHAOS_CASTLE_COUNT;
}

// Maps whose players hear no minute notice (82-90), and no start countdown.
bool NoMinuteNotice(int map)
{
    return map >= 82 && map <= 90;
}

bool NoStartCountdown(int map)
{
    return (map >= 11 && map <= 23) || (map >= 45 && map <= 50) || map == 52 || map == 53 ||
           (map >= 69 && map <= 72) || (map >= 82 && map <= 90);
}
}

bool ChaosCastleFindNextStart(const std::vector<ChaosCastleOpenTime>& times, int nowHour, int nowMinute,
                              ChaosCastleNextStart& next)
{
    const int now = nowHour * 60 + nowMinute;
    int best = INT_MAX;
    const ChaosCastleOpenTime* found = nullptr;
    for (const ChaosCastleOpenTime& t : times)
    {
        const int at = t.Hour * 60 + t.Minute;
        if (at > now && at < 1500 && at < best)
        {
            best = at;
            found = &t;
        }
    }
    next.Tomorrow = found == nullptr;
    if (found == nullptr)
        for (const ChaosCastleOpenTime& t : times)
        {
            const int at = t.Hour * 60 + t.Minute;
            if (at < 1500 && at < best)
            {
                best = at;
                found = &t;
            }
        }
    if (found == nullptr)
        return false;
    next.Hour = found->Hour;
    next.Minute = found->Minute;
    return true;
}

int32_t ChaosCastleSecondsTo(const ChaosCastleNextStart& next, int nowHour, int nowMinute, int nowSecond)
{
    const int hours = next.Hour - nowHour + (next.Tomorrow ? 24 : 0);
    return (hours * 60 + next.Minute - nowMinute) * 60 - nowSecond;
}

CChaosCastle::CChaosCastle()
{
    for (int i = 0; i < CHAOS_CASTLE_COUNT; ++i)
    {
        castles_[i].Castle = i;
        castles_[i].Map = kChaosCastleTable[i].map;
    }
}

void CChaosCastle::LoadEventSettings(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Chaos Castle] Info file Load Fail [%s] [%s]"))
        return;
    const pugi::xml_node root = doc.child("ChaosCastle");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_CHAOS_CASTLE);
    MinPlayer = event_xml::Int(root, "MinPlayer");
    const pugi::xml_node time = root.child("Time");
    StartIn = event_xml::Int(time, "StartIn");
    Duration = event_xml::Int(time, "Duration");
    TownSpawn = event_xml::Int(time, "TownSpawn");
    m_vtChaosCastleOpenTime.clear();
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EventSchedule"), "Start"))
        m_vtChaosCastleOpenTime.push_back({event_xml::Int(row, "Hour"), event_xml::Int(row, "Minute")});
    for (const pugi::xml_node& row : event_xml::Rows(root.child("RewardExpSettings"), "Castle"))
    {
        const int castle = event_xml::Int(row, "Level");
        if (ValidCastle(castle))
            castles_[castle].ExpMultiplier = event_xml::Real(row, "Multiplier");
    }
    for (const pugi::xml_node& cls : event_xml::Rows(root.child("EntryLevel"), "Class"))
    {
        const int type = event_xml::Int(cls, "Type");
        if (type < 0 || type >= CHAOS_CASTLE_CLASSES)
        {
            gLog.LogAdd("[Chaos Castle] EntryLevel row of class %d ignored: classes are 0 to 7", type);
            continue;
        }
        for (const pugi::xml_node& entry : event_xml::Rows(cls, "Entry"))
        {
            const int castle = event_xml::Int(entry, "Level");
            if (!ValidCastle(castle))
                continue;
            const pugi::xml_attribute max = entry.attribute("MaxLevel");
            EntryLevel[type][castle] = {event_xml::Int(entry, "MinLevel"),
                                        !max || std::strcmp(max.value(), "MAX") == 0 ? kNoLevel : max.as_int()};
        }
    }
    gLog.LogAdd("%s file load!", path.c_str());
}

void CChaosCastle::LoadMonsterSetBase(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[ChaosCastle] SetBase File Load Fail %s (%s)"))
        return;
    for (const pugi::xml_node& element : event_xml::Rows(doc.child("ChaosCastle"), "Castle"))
    {
        const int castle = event_xml::Int(element, "Level");
        if (!ValidCastle(castle))
            continue;
        int count = 0;
        for (const pugi::xml_node& row : event_xml::Rows(element, "Monster"))
        {
            if (count >= CHAOS_ARENA_SPOTS)
            {
                gLog.LogAdd("[ChaosCastle][LoadMonster] castle %d: the rows after the %dth are ignored", castle + 1,
                            CHAOS_ARENA_SPOTS);
                break;
            }
            Spots[castle][count++] = ReadChaosArenaSpot(row);
        }
        if (count == CHAOS_ARENA_SPOTS)
            gLog.LogAdd("[ChaosCastle][LoadMonster] Monster Count Invalid");
        SpotCount[castle] = count;
    }
    gLog.LogAdd("%s file load!", path.c_str());
}

void CChaosCastle::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_CHAOS_CASTLE))
        return;
    for (int castle = 0; castle < CHAOS_CASTLE_COUNT; ++castle)
    {
        if (Enable == 1)
            SetState(castle, CC_STATE_CLOSED);
        else
            castles_[castle].State = CC_STATE_NONE;
    }
    tables_ = BuildChaosArenaLandingTables();
}

void CChaosCastle::Run()
{
    if (Enable == 0)
        return;
    for (int castle = 0; castle < CHAOS_CASTLE_COUNT; ++castle)
        switch (castles_[castle].State)
        {
        case CC_STATE_CLOSED:
            ProcState_Closed(castle);
            break;
        case CC_STATE_PLAYING:
            ProcState_Playing(castle);
            break;
        case CC_STATE_PLAYEND:
            ProcState_PlayEnd(castle);
            break;
        default:
            break;
        }
}

bool CChaosCastle::Act(ChaosCastleData& c)
{
    return chaos_arena::Act(c);
}

void CChaosCastle::SetState(int castle, int state)
{
    if (!ValidCastle(castle) || state < 0 || state > CC_STATE_PLAYEND)
        return;
    castles_[castle].State = state;
    switch (state)
    {
    case CC_STATE_CLOSED:
        SetState_CLOSED(castle);
        break;
    case CC_STATE_PLAYING:
        SetState_PLAYING(castle);
        break;
    case CC_STATE_PLAYEND:
        SetState_PLAYEND(castle);
        break;
    default:
        break;
    }
}

int CChaosCastle::GetCastleState(int castle) const
{
    return ValidCastle(castle) ? castles_[castle].State : -1;
}

int CChaosCastle::GetCastleIndexByMap(int map)
{
    if (map >= 18 && map <= 23)
        return map - 18;
    return map == 53 ? 6 : -1;
}

int CChaosCastle::GetMapNumberByCastle(int castle)
{
    return ValidCastle(castle) ? kChaosCastleTable[castle].map : 0;
}

int CChaosCastle::GetCastleIndexByUserLevel(int index, int characterClass) const
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING)
        return -1;
    if (characterClass < 0 || characterClass >= CHAOS_CASTLE_CLASSES)
        return -1;
    const int value = gObj[index].Level + gObj[index].mLevel;
    for (int castle = 0; castle < CHAOS_CASTLE_COUNT; ++castle)
    {
        const ChaosCastleEntryLevel& e = EntryLevel[characterClass][castle];
        if (e.MinLevel <= value && value <= e.MaxLevel)
            return castle;
    }
    return -1;
}

int CChaosCastle::GetCurPlayUser(int castle)
{
    return ValidCastle(castle) ? chaos_arena::PlayingUsers(castles_[castle]) : -1;
}

int CChaosCastle::GetCurMonsterCount(int castle)
{
    return ValidCastle(castle) ? chaos_arena::LiveMonsters(castles_[castle]) : -1;
}

int32_t CChaosCastle::GetMinutesToNextStart(int castle) const
{
    if (ValidCastle(castle) && castles_[castle].State == CC_STATE_CLOSED)
        return std::max(castles_[castle].RemainMs / 60000 - StartIn + 1, 0);
    const std::tm now = platform::LocalNow();
    ChaosCastleNextStart next;
    if (m_vtChaosCastleOpenTime.empty() ||
        !ChaosCastleFindNextStart(m_vtChaosCastleOpenTime, now.tm_hour, now.tm_min, next))
        return 0;
    return std::max(ChaosCastleSecondsTo(next, now.tm_hour, now.tm_min, now.tm_sec) / 60 + 1, 0);
}

void CChaosCastle::SyncStartTime(int castle)
{
    ChaosCastleData& c = castles_[castle];
    if (m_vtChaosCastleOpenTime.empty())
    {
        gLog.LogAdd("[Chaos Castle] (%d) No Schedule Time Data - Chaos Castle Terminated "
                    "(m_vtChaosCastleOpenTime.empty())",
                    castle + 1);
        SetState(castle, CC_STATE_NONE);
        return;
    }
    const std::tm now = platform::LocalNow();
    ChaosCastleNextStart next;
    if (!ChaosCastleFindNextStart(m_vtChaosCastleOpenTime, now.tm_hour, now.tm_min, next))
    {
        gLog.LogAdd("[Chaos Castle] (%d) No Schedule Time Data - Chaos Castle Terminated (bTIME_CHANGED=%d)",
                    castle + 1, 0);
        SetState(castle, CC_STATE_NONE);
        return;
    }
    c.RemainMs = ChaosCastleSecondsTo(next, now.tm_hour, now.tm_min, now.tm_sec) * 1000;
    c.LastActTick = GetTickCount();
    gLog.LogAdd("[Chaos Castle] (%d) Sync Start Time. [%d] min remain (START HOUR:%d, MIN:%d)", castle + 1,
                c.RemainMs / 60000, next.Hour, next.Minute);
}

void CChaosCastle::ClearCastleData(int castle)
{
    ChaosCastleData& c = castles_[castle];
    c.ClearPlay();
    for (ChaosCastleUserSlot& slot : c.Users)
    {
        if (gObjIsUserIndex(slot.Index))
        {
            OBJECT_DATA& o = gObj[slot.Index];
            o.ChaosCastleIndex = o.ChaosCastleSlot = 255;
            o.ChaosCastlePushTick = 0;
            o.ChaosCastleUserKills = o.ChaosCastleMonsterKills = 0;
        }
        slot = ChaosCastleUserSlot{};
    }
    if (castle == 0)
        EntryOpen = 0;
}

int CChaosCastle::ExitGate() const
{
    return gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 333 : 22;
}

void CChaosCastle::SetState_CLOSED(int castle)
{
    ChaosCastleData& c = castles_[castle];
    SendCastleState(castle, 7);
    ClearCastleData(castle);
    chaos_arena::RemoveMapMonsters(c.Map);
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected > PLAYER_LOGGED && gObj[i].Type == OBJ_USER && gObj[i].MapNumber == c.Map)
            gObjMoveGate(i, ExitGate());
    chaos_arena::SetSafeZone(c.Map);
    chaos_arena::ClearFallingZones(c.Map);
    SyncStartTime(castle);
    gLog.LogAdd("[Chaos Castle] (%d) SetState CLOSED", castle + 1);
}

void CChaosCastle::SetState_PLAYING(int castle)
{
    ChaosCastleData& c = castles_[castle];
    c.EntryOpen = 0;
    if (castle == 0)
        EntryOpen = 0;
    c.RemainMs = Duration * 60000;
    chaos_arena::SendSafeZoneAttr(c.Map, true, false);
    const int users = GetCurPlayUser(castle);
    if (users >= MinPlayer)
    {
        gLog.LogAdd("[Chaos Castle] (%d) SetState PLAYING", castle + 1);
        return;
    }
    gLog.LogAdd("[Chaos Castle] (%d) GetCurPlayUser() FAILED (UserCount:%d)", castle + 1, users);
    PaybackEntryMoney(castle);
    gLog.LogAdd("[Chaos Castle] (%d) Failed to Start Chaos Castle : Lack of User", castle + 1);
    SetState(castle, CC_STATE_CLOSED);
}

void CChaosCastle::SetState_PLAYEND(int castle)
{
    ChaosCastleData& c = castles_[castle];
    c.State = CC_STATE_PLAYEND;
    SendCastleState(castle, 7);
    chaos_arena::RemoveMapMonsters(c.Map);
    c.EntryOpen = 0;
    c.RemainMs = TownSpawn * 60000;
    gLog.LogAdd("[Chaos Castle] (%d) SetState PLAYEND", castle + 1);
}

void CChaosCastle::ProcState_Closed(int castle)
{
    ChaosCastleData& c = castles_[castle];
    if (!Act(c))
        return;
    const int window = StartIn * 60000;
    if (c.RemainMs <= window && c.EntryOpen == 0)
    {
        c.EntryOpen = 1;
        if (castle == 0)
            EntryOpen = 1;
    }
    GCEventStateSendAll(EVENT_ENTRY_CHAOS_CASTLE, c.EntryOpen);
    if (c.RemainMs >= 1 && c.RemainMs <= window && c.RemainMs / 60000 != c.LastMinute)
    {
        c.LastMinute = c.RemainMs / 60000;
        if (castle == 0)
        {
            g_EventMapPointIntegration.VD_SendEventMapInfo(EVENT_MAP_CHAOS_CASTLE, 1);
            chaos_arena::NoticeToPlayersOutside(chaos_arena::Text(126, {std::to_string(c.LastMinute + 1)}),
                                                NoMinuteNotice);
        }
    }
    if (c.RemainMs >= 1 && c.RemainMs <= 30000 && c.StartCountdownSent == 0)
    {
        c.StartCountdownSent = 1;
        if (castle == 0)
        {
            for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
                if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER &&
                    !NoStartCountdown(gObj[i].MapNumber))
                    chaos_arena::SendCountdown(i, 10);
            g_EventMapPointIntegration.VD_SendEventMapInfo(EVENT_MAP_CHAOS_CASTLE, 2);
        }
    }
    if (c.RemainMs <= 0)
        SetState(castle, CC_STATE_PLAYING);
}

void CChaosCastle::ProcState_Playing(int castle)
{
    ChaosCastleData& c = castles_[castle];
    if (Act(c))
    {
        if (chaos_arena::PlayingCountdowns(c, Duration * 60000, 11, 12))
            StartBattle(castle);
        if (c.BattleStarted == 0)
        {
            if (GetCurPlayUser(castle) == 0)
            {
                SetState(castle, CC_STATE_CLOSED);
                gLog.LogAdd("[Chaos Castle] (%d) Chaos Castle Quest Closed - No User", castle + 1);
                return;
            }
        }
        else
        {
            PlayStep(castle);
            if (c.State != CC_STATE_PLAYING)
                return;
        }
    }
    if (c.BattleStarted != 0 && c.RemainMs <= 0)
        EndGame(castle, true);
}

void CChaosCastle::ProcState_PlayEnd(int castle)
{
    ChaosCastleData& c = castles_[castle];
    if (!Act(c))
        return;
    CheckUserFall(castle);
    if (c.RemainMs >= 1 && c.RemainMs <= 30000 && c.CloseCountdownSent == 0)
    {
        c.CloseCountdownSent = 1;
        chaos_arena::SendCountdownToArena(c, 13);
    }
    if (c.RemainMs <= 0)
        SetState(castle, CC_STATE_CLOSED);
}

void CChaosCastle::SendCastleState(int castle, int state)
{
    ChaosCastleData& c = castles_[castle];
    chaos_arena::SendCastleState(c, state);
    if (state == 7 && chaos_arena::LiveMonsters(c) == 0)
        for (const ChaosCastleUserSlot& slot : c.Users)
            MapClearAsk(castle, slot.Index);
}
