#include "world/events/instanced/chaos_castle_final.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

ChaosCastleFinal g_ChaosCastleFinal;

namespace
{
constexpr const char* kStateNames[] = {"None", "Closed", "Playing", "PlayEnd"};
constexpr int kLeaveGate = 333;

bool NotMinuteNoticeMap(int map)
{
    return map >= 82 && map <= 90;
}

int NowMinutes(const std::tm& now)
{
    return now.tm_hour * 60 + now.tm_min;
}

#pragma pack(push, 1)
struct RankingRequest // C1 0C F9 A3
{
    PBMSG_HEAD2 h;
    int32_t kind;
    uint8_t battlefield;
    uint8_t zero[3];
};
static_assert(sizeof(RankingRequest) == 12);

struct StartNotice // C1 10 F9 A5
{
    PBMSG_HEAD2 h;
    int32_t minutes;
    int32_t dayType;
    uint16_t group;
    uint8_t zero[2];
};
static_assert(sizeof(StartNotice) == 16);

struct RankingRow // of F5
{
    char name[11];
    uint8_t place;
    int32_t points;
};
static_assert(sizeof(RankingRow) == 16);
#pragma pack(pop)
}

ChaosCastleFinal::ChaosCastleFinal()
{
    arena_.Map = CCF_MAP;
    arena_.Castle = -1;
}

void ChaosCastleFinal::LoadSettings(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[ChaosCastleFinal] Info File Load Fail %s (%s)"))
        return;
    const pugi::xml_node root = doc.child("ChaosCastleSurvival");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_CHAOS_CASTLE_SURVIVAL);
    ExpMultiplier = event_xml::Real(root, "ExpMultipler");
    MinPlayer = event_xml::Int(root, "MinPlayer");
    MinLevel = event_xml::Int(root, "MinLevel");
    const pugi::xml_node time = root.child("Time");
    StartIn = event_xml::Int(time, "StartIn");
    Duration = event_xml::Int(time, "Duration");
    TownSpawn = event_xml::Int(time, "TownSpawn");
    Notify = event_xml::Int(time, "Notify");
    const pugi::xml_node days = root.child("TournamentCycleDay");
    const char* dayNames[] = {"EliminationOne", "EliminationTwo", "EliminationThree", "SemiFinalOne", "SemiFinalTwo",
                              "Final"};
    for (int i = 0; i < 6; ++i)
        TournamentDays[i] = static_cast<uint8_t>(event_xml::Int(days, dayNames[i]));
    const pugi::xml_node gift = root.child("RewardRate").child("Gift");
    const char* rateNames[] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};
    for (int i = 0; i < 6; ++i)
        BoxRates[i] = event_xml::Int(gift, rateNames[i]);
    const pugi::xml_node award = root.child("RewardRate").child("FinalAward");
    FinalAward = {static_cast<uint8_t>(event_xml::Int(award, "Cat", 13)),
                  static_cast<uint16_t>(event_xml::Int(award, "Index", 276)),
                  static_cast<uint8_t>(event_xml::Int(award, "Level")),
                  static_cast<uint8_t>(event_xml::Int(award, "Durability")),
                  static_cast<uint8_t>(event_xml::Int(award, "Skill")),
                  static_cast<uint8_t>(event_xml::Int(award, "Luck")),
                  static_cast<uint8_t>(event_xml::Int(award, "Option")),
                  static_cast<uint8_t>(event_xml::Int(award, "Exc", 7)),
                  event_xml::Int(award, "Duration", 2419200)};
    // The entry fee of each day type; the tournament's own setting.
    const pugi::xml_node fee = root.child("EntryFee");
    EntryFee[0] = event_xml::Int(fee, "Elimination");
    EntryFee[1] = event_xml::Int(fee, "SemiFinal");
    EntryFee[2] = event_xml::Int(fee, "Final");
    Schedule.clear();
    for (const pugi::xml_node& row : event_xml::Rows(root.child("EventSchedule"), "Start"))
    {
        if (Schedule.size() >= CCF_SCHEDULE_ROWS)
        {
            gLog.MsgBox("ChaosCastleFinal TimeTable MaxOver [%s] ", path.c_str());
            break;
        }
        Schedule.push_back({event_xml::Int(row, "Hour"), event_xml::Int(row, "Minute"),
                            {event_xml::Int(row, "Stage1"), event_xml::Int(row, "Stage2"),
                             event_xml::Int(row, "Stage3")}});
    }
}

void ChaosCastleFinal::LoadMonsterList(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[ChaosCastleFinal] SetBase File Load Fail %s (%s)"))
        return;
    int count = 0;
    for (const pugi::xml_node& row : event_xml::Rows(doc.child("ChaosCastleSurvival"), "Monster"))
    {
        if (count >= CHAOS_ARENA_SPOTS)
        {
            gLog.LogAdd("[ChaosCastleFinal][LoadMonster] the rows after the %dth are ignored", CHAOS_ARENA_SPOTS);
            break;
        }
        Spots[count++] = ReadChaosArenaSpot(row);
    }
    if (count == CHAOS_ARENA_SPOTS)
        gLog.LogAdd("[ChaosCastleFinal][LoadMonster] Monster Count Invalid");
    SpotCount = count;
}

void ChaosCastleFinal::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_CHAOS_CASTLE_SURVIVAL))
    {
        Enable = 0;
        return;
    }
    SetOpenTodaySchedule();
    SetState(CC_STATE_CLOSED);
    tables_ = BuildChaosArenaLandingTables();
}

int ChaosCastleFinal::GetTournamentDayType() const
{
    const int day = platform::LocalNow().tm_mday;
    if (day == TournamentDays[0] || day == TournamentDays[1] || day == TournamentDays[2])
        return 1;
    if (day == TournamentDays[3] || day == TournamentDays[4])
        return 2;
    return day == TournamentDays[5] ? 3 : 0;
}

int ChaosCastleFinal::GetRankingKind() const
{
    const int d = GetTournamentDayType();
    return d == 1 ? 1 : (d == 2 || d == 3 ? 2 : 0);
}

void ChaosCastleFinal::SetOpenTodaySchedule()
{
    m_vtCCFOpenTime.clear();
    const int d = GetTournamentDayType();
    if (d < 1 || d > 3)
    {
        gLog.LogAdd("[ChaosCastleFinal][SetOpenTodaySchedule] No related ChaosCastleFinal Day, Count:[%d]",
                    static_cast<int>(Schedule.size()));
        return;
    }
    int count = 0;
    for (const ChaosCastleFinalStart& row : Schedule)
    {
        ++count;
        if (row.Stage[0] == d || row.Stage[1] == d || row.Stage[2] == d)
        {
            m_vtCCFOpenTime.push_back(row);
            gLog.LogAdd("[ChaosCastleFinal][SetOpenTodaySchedule] DayType:[%d], Hour:[%d],minute[%d],Count:[%d] ", d,
                        row.Hour, row.Minute, count);
        }
        else
        {
            gLog.LogAdd("[ChaosCastleFinal][SetOpenTodaySchedule] NO DayType:[%d], Hour:[%d],minute[%d],Count:[%d] ",
                        d, row.Hour, row.Minute, count);
        }
    }
}

namespace
{
std::vector<ChaosCastleOpenTime> Times(const std::vector<ChaosCastleFinalStart>& rows)
{
    std::vector<ChaosCastleOpenTime> times;
    for (const ChaosCastleFinalStart& r : rows)
        times.push_back({r.Hour, r.Minute});
    return times;
}
}

void ChaosCastleFinal::SyncStartTime()
{
    const char* failure = nullptr;
    ChaosCastleNextStart next;
    const std::tm now = platform::LocalNow();
    if (m_vtCCFOpenTime.empty())
        failure = "[Chaos Castle Survival] No Schedule Time Data - Chaos Castle Survival Terminated "
                  "(m_vtCCFOpenTime.empty())";
    else if (!ChaosCastleFindNextStart(Times(m_vtCCFOpenTime), now.tm_hour, now.tm_min, next))
        failure = "[Chaos Castle Survival] No Schedule Time Data - Chaos Castle Terminated (bTIME_CHANGED=0)";
    if (failure != nullptr)
    {
        gLog.LogAdd("%s", failure);
        gLog.LogAdd("[Chaos Castle Survival] Change State: %s -> %s", kStateNames[arena_.State], "None");
        arena_.State = CC_STATE_NONE;
        return;
    }
    arena_.RemainMs = ChaosCastleSecondsTo(next, now.tm_hour, now.tm_min, now.tm_sec) * 1000;
    arena_.LastActTick = GetTickCount();
    gLog.LogAdd("[Chaos Castle Survival] Sync Start Time. [%d] min remain (START HOUR:%d, MIN:%d)",
                arena_.RemainMs / 60000, next.Hour, next.Minute);
}

int ChaosCastleFinal::GetMinutesToNextStart() const
{
    if (arena_.State == CC_STATE_CLOSED)
        return std::max(arena_.RemainMs / 60000 - StartIn + 1, 0);
    const std::tm now = platform::LocalNow();
    ChaosCastleNextStart next;
    if (m_vtCCFOpenTime.empty() || !ChaosCastleFindNextStart(Times(m_vtCCFOpenTime), now.tm_hour, now.tm_min, next))
        return 0;
    return std::max(ChaosCastleSecondsTo(next, now.tm_hour, now.tm_min, now.tm_sec) / 60 + 1, 0);
}

int ChaosCastleFinal::CheckFinalTime() const
{
    const std::tm now = platform::LocalNow();
    const int at = NowMinutes(now);
    int previous = 0;
    for (const ChaosCastleFinalStart& row : m_vtCCFOpenTime)
    {
        const int start = row.Hour * 60 + row.Minute;
        if (row.Stage[2] == 3 && start > at && previous < at)
            return 0;
        previous = start;
    }
    return 1;
}

int ChaosCastleFinal::GetMinutesToFinal() const
{
    const ChaosCastleFinalStart* last = nullptr;
    for (const ChaosCastleFinalStart& row : m_vtCCFOpenTime)
        if (row.Stage[2] == 3)
            last = &row;
    if (last == nullptr)
        return 0;
    const std::tm now = platform::LocalNow();
    return (((last->Hour - now.tm_hour) * 60 + last->Minute - now.tm_min) * 60 - now.tm_sec) / 60 + 1;
}

bool ChaosCastleFinal::RealFinalDayEnd() const
{
    const std::tm now = platform::LocalNow();
    for (const ChaosCastleFinalStart& row : m_vtCCFOpenTime)
        if (row.Stage[2] == 3 && row.Hour * 60 + row.Minute < NowMinutes(now))
        {
            gLog.LogAdd("[Chaos Castle Survival][RealFinalDayEnd] SystemTime %dh:%dm,FinalTime %dh:%dm", now.tm_hour,
                        now.tm_min, row.Hour, row.Minute);
            return true;
        }
    return false;
}

int ChaosCastleFinal::GetCurPlayUser()
{
    return chaos_arena::PlayingUsers(arena_);
}

bool ChaosCastleFinal::Act()
{
    return chaos_arena::Act(arena_);
}

void ChaosCastleFinal::Run()
{
    if (Enable == 0 || gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        return;
    switch (arena_.State)
    {
    case CC_STATE_CLOSED:
        ProcState_Closed();
        break;
    case CC_STATE_PLAYING:
        ProcState_Playing();
        break;
    case CC_STATE_PLAYEND:
        ProcState_PlayEnd();
        break;
    default:
        break;
    }
}

void ChaosCastleFinal::SetState(int state, bool timeOut)
{
    if (state < 0 || state > CC_STATE_PLAYEND)
        return;
    gLog.LogAdd("[Chaos Castle Survival] Change State: %s -> %s", kStateNames[arena_.State], kStateNames[state]);
    arena_.State = state;
    switch (state)
    {
    case CC_STATE_CLOSED:
        SetState_Closed();
        break;
    case CC_STATE_PLAYING:
        SetState_Playing();
        break;
    case CC_STATE_PLAYEND:
        SetState_PlayEnd(timeOut);
        break;
    default:
        break;
    }
}

void ChaosCastleFinal::ClearMonster()
{
    chaos_arena::RemoveMapMonsters(CCF_MAP);
    gLog.LogAdd("[Chaos Castle Survival]  Clear Monster");
}

void ChaosCastleFinal::SetState_Closed()
{
    chaos_arena::SendCastleState(arena_, 7);
    arena_.ClearPlay();
    arena_.NotifySent = 0;
    for (ChaosCastleUserSlot& slot : arena_.Users)
    {
        if (gObjIsUserIndex(slot.Index))
        {
            OBJECT_DATA& o = gObj[slot.Index];
            o.SurvivalSlot = -1;
            o.SurvivalMoveMark = 0;
            o.SurvivalPushTick = 0;
            o.ChaosCastleUserKills = o.ChaosCastleMonsterKills = 0;
        }
        slot = ChaosCastleUserSlot{};
    }
    ClearMonster();
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
        if (gObj[i].Connected > PLAYER_LOGGED && gObj[i].MapNumber == CCF_MAP)
            gObjMoveGate(i, kLeaveGate);
    chaos_arena::SetSafeZone(CCF_MAP);
    chaos_arena::ClearFallingZones(CCF_MAP);
    SyncStartTime();
    GD_Load_CCF_RankingList(GetRankingKind());
    gLog.LogAdd("[Chaos Castle Survival][SetState_Closed][GD_Load_CCF_RankingList] tick %u ", GetTickCount());
    gLog.LogAdd("[Chaos Castle Survival] SetState CLOSED");
}

void ChaosCastleFinal::SetState_Playing()
{
    arena_.EntryOpen = 0;
    arena_.RemainMs = Duration * 60000;
    chaos_arena::SendSafeZoneAttr(CCF_MAP, true, true);
    const int users = GetCurPlayUser();
    if (users >= MinPlayer)
    {
        gLog.LogAdd("[Chaos Castle Survival] SetState PLAYING");
        return;
    }
    gLog.LogAdd("[Chaos Castle Survival][CheckCanStart_CCS] GetCurPlayUser() FAILED (UserCount:%d) (NeedMinCount:%d)",
                users, MinPlayer);
    CCF_Start_Fail_So_RollBack();
    SetState(CC_STATE_CLOSED);
    gLog.LogAdd("[Chaos Castle Survival] Failed to Start ChaosCastleFinal : Lack of User");
}

void ChaosCastleFinal::SetState_PlayEnd(bool timeOut)
{
    chaos_arena::SendCastleState(arena_, 7);
    if (timeOut)
        ClearMonster();
    arena_.EntryOpen = 0;
    arena_.NotifySent = 0;
    arena_.DayType = static_cast<uint8_t>(GetTournamentDayType());
    gLog.LogAdd("[Chaos Castle Survival] [ItemDropCount Reset] m_byBoxDropCnt: %d ", m_byBoxDropCnt);
    m_byBoxDropCnt = 0;
    if (RenewSent == 0)
    {
        gLog.LogAdd("[Chaos Castle Survival] Ranking list START");
        for (int i = 0; i < CCF_RANKS; ++i)
            if (Ranking[i].Place != 0)
                gLog.LogAdd("[Chaos Castle Survival] No.%d Name: %s Point: %d", Ranking[i].Place, Ranking[i].Name,
                            Ranking[i].Points);
        gLog.LogAdd("[Chaos Castle Survival] Ranking list END");
        const uint8_t renew[5] = {0xC1, 0x05, 0xF9, 0xA4, arena_.DayType};
        wsKestrinLink.SendPacket(renew, sizeof(renew));
        RenewSent = 1;
    }
    if (arena_.DayType == 3)
    {
        gLog.LogAdd("[Chaos Castle Survival][FINALDAY WAR END]");
        if (RealFinalDayEnd())
            FinalEnded = 1;
    }
    arena_.RemainMs = TownSpawn * 60000;
    gLog.LogAdd("[Chaos Castle Survival] SetState PLAYEND");
}

void ChaosCastleFinal::ProcState_Closed()
{
    if (!Act())
        return;
    const int d = GetTournamentDayType();
    if (d >= 1 && d <= 3 && (d != 3 || CheckFinalTime() == 0))
    {
        if (arena_.RemainMs <= Notify * 60000 && arena_.EntryOpen == 0 && arena_.NotifySent == 0)
        {
            gLog.LogAdd("[Chaos Castle Survival] Notify = 1");
            arena_.NotifySent = 1;
            GD_SendCCFInfoAllServer(Notify, d);
            arena_.DayType = static_cast<uint8_t>(d);
        }
        if (arena_.RemainMs <= StartIn * 60000 && arena_.EntryOpen == 0)
        {
            arena_.EntryOpen = 1;
            arena_.DayType = static_cast<uint8_t>(d);
            gLog.LogAdd("[Chaos Castle Survival] Opened.");
        }
        if (arena_.RemainMs >= 1 && arena_.RemainMs <= StartIn * 60000 && arena_.RemainMs / 60000 != arena_.LastMinute)
        {
            arena_.LastMinute = arena_.RemainMs / 60000;
            chaos_arena::NoticeToPlayersOutside(chaos_arena::Text(590, {std::to_string(arena_.LastMinute + 1)}),
                                                NotMinuteNoticeMap);
            gLog.LogAdd("[Chaos Castle Survival] Event starts in %d minutes", arena_.LastMinute + 1);
        }
        if (arena_.RemainMs >= 1 && arena_.RemainMs <= 30000 && arena_.StartCountdownSent == 0)
        {
            arena_.StartCountdownSent = 1;
            for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
                if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].Type == OBJ_USER && gObj[i].MapNumber != CCF_MAP)
                    chaos_arena::SendCountdown(i, 20);
        }
    }
    if (arena_.RemainMs <= 0)
        SetState(CC_STATE_PLAYING);
}

void ChaosCastleFinal::ProcState_Playing()
{
    if (Act())
    {
        if (chaos_arena::PlayingCountdowns(arena_, Duration * 60000, 21, 22))
            StartBattle();
        if (arena_.BattleStarted == 0)
        {
            if (GetCurPlayUser() == 0)
            {
                SetState(CC_STATE_CLOSED);
                gLog.LogAdd("[Chaos Castle Survival] Closed - No User");
                return;
            }
        }
        else
        {
            PlayStep();
            if (arena_.State != CC_STATE_PLAYING)
                return;
        }
    }
    if (arena_.BattleStarted != 0 && arena_.RemainMs <= 0)
        EndGame(true, chaos_arena::LiveMonsters(arena_) > 0 ? "[CCS4]" : "[CCS3]");
}

void ChaosCastleFinal::ProcState_PlayEnd()
{
    if (!Act())
        return;
    CheckUserFall();
    if (arena_.RemainMs >= 1 && arena_.RemainMs <= 30000 && arena_.CloseCountdownSent == 0)
    {
        arena_.CloseCountdownSent = 1;
        chaos_arena::SendCountdownToArena(arena_, 23);
    }
    if (arena_.RemainMs <= 0)
        SetState(CC_STATE_CLOSED);
}

void ChaosCastleFinal::GD_SendCCFInfoAllServer(int minutes, int dayType)
{
    StartNotice f{};
    f.h.set(0xF9, 0xA5, sizeof(f));
    f.minutes = minutes;
    f.dayType = dayType;
    const int group = g_MapServerManager.GetMapSvrGroup();
    f.group = group >= 0 ? static_cast<uint16_t>(group) : 0xFFFF;
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void ChaosCastleFinal::GD_Load_CCF_RankingList(int kind)
{
    if (kind != 1 && kind != 2)
    {
        gLog.LogAdd("[Chaos Castle Survival][GD_Load_CCF_RankingList] byCCF_Type : %d ", kind);
        return;
    }
    RankingRequest f{};
    f.h.set(0xF9, 0xA3, sizeof(f));
    f.kind = kind;
    f.battlefield = gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 1 : 0;
    wsKestrinLink.SendPacket(&f, sizeof(f));
}

void ChaosCastleFinal::DGAnsChaosCastleFinalRanking(const uint8_t* frame, int size)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD)
        return;
    constexpr int kRowsAt = 8;
    if (size < kRowsAt + CCF_RANKS * static_cast<int>(sizeof(RankingRow)))
    {
        gLog.LogAdd("[Chaos Castle Survival] ranking list of %d bytes refused (808 expected)", size);
        return;
    }
    const int count = frame[4];
    gLog.LogAdd("[Chaos Castle Survival] Received ranking, count:%d", count);
    for (int i = 0; i < CCF_RANKS; ++i)
    {
        RankingRow row;
        std::memcpy(&row, frame + kRowsAt + i * sizeof(RankingRow), sizeof(row));
        ChaosCastleSurvivalRankEntry& e = Ranking[i];
        e = ChaosCastleSurvivalRankEntry{};
        if (row.place == 0)
            continue;
        std::memcpy(e.Name, row.name, 10);
        e.Place = row.place;
        e.Points = row.points;
        gLog.LogAdd("[Chaos Castle Survival] (%d) rank: (Name:%s) (Point:%d)", i + 1, e.Name, e.Points);
    }
    RankingLoaded = 1;
}

void ChaosCastleFinal::Send_RangkingInfo(int kind, int index)
{
    const int today = GetTournamentDayType();
    uint8_t result = 0;
    const bool valid = (kind == 1 && today == 1) || (kind == 2 && (today == 2 || today == 3));
    std::vector<uint8_t> frame = {0xC2, 0, 0, 0xAF, 0x07, 0, 0};
    if (!valid)
    {
        gLog.LogAdd("[Chaos Castle Survival][CheckRankingReqValid] USER req :%d Today :%d ", kind, today);
        result = 2;
    }
    else
    {
        uint8_t rows = 0;
        for (const ChaosCastleSurvivalRankEntry& e : Ranking)
        {
            if (e.Place == 0)
                continue;
            uint8_t row[20] = {e.Place};
            std::memcpy(row + 4, &e.Points, sizeof(e.Points));
            std::memcpy(row + 8, e.Name, sizeof(e.Name));
            frame.insert(frame.end(), std::begin(row), std::end(row));
            ++rows;
        }
        frame[6] = rows;
        result = rows == 0 ? 1 : 0;
        if (today == 3 && arena_.BattleStarted != 0 && arena_.State == CC_STATE_PLAYING)
        {
            gLog.LogAdd("[Chaos Castle Survival][Send_RangkingInfo][ERROR] NOW FINAL FIGHT");
            result = 2;
        }
        else if (today == 3 && FinalEnded != 0)
        {
            gLog.LogAdd("[Chaos Castle Survival][Send_RangkingInfo][ERROR] FINAL WAR END");
            result = 2;
        }
    }
    frame[5] = result;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void ChaosCastleFinal::EndOfDay()
{
    const uint8_t renew[5] = {0xC1, 0x05, 0xF9, 0xA4, static_cast<uint8_t>(GetRankingKind())};
    wsKestrinLink.SendPacket(renew, sizeof(renew));
    RankingLoaded = 0;
    Enable = 0;
    ResetPending = 1;
    FinalEnded = 0;
    gLog.LogAdd("[ChaosCastleFinal][End of Day] Preparing for reset.");
}

void ChaosCastleFinal::ResetStep()
{
    const int d = GetTournamentDayType();
    if (ResetPending == 0 || Enable != 0 || d < 1 || d > 3)
        return;
    if (++ResetCount < 10)
        return;
    Enable = 1;
    ResetPending = 0;
    ResetCount = 0;
    gLog.LogAdd("[ChaosCastleFinal][End of Day] Resetting Event...");
    Init();
}
