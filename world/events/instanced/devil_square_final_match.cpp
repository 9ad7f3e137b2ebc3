// The devil square tournament's timed match: the countdown to a scheduled start with its open doors, the start
// test, the waiting area, fifteen rounds of monsters with their breaks, the end with the results, and the messages
// of each state.
#include "world/events/instanced/devil_square_final.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/wire/client/notice.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/monsters/monster_actions.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr int kLeaveGate = 333;
constexpr int kReadyCountdownMs = 20000;
constexpr int kDoorsCloseMs = 5000;

int TimeOfDayMs()
{
    const std::tm now = platform::LocalNow();
    return (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec) * 1000;
}

bool PlayingUser(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].Type == OBJ_USER;
}

bool SlotUser(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected > PLAYER_LOGGED;
}

bool InArena(int index)
{
    return SlotUser(index) && gObj[index].MapNumber == DSF_ARENA_MAP;
}

// The countdown notices go to players outside the other instanced events' maps.
void NoticeOutsideEvents(const char* text)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        const int map = gObj[i].MapNumber;
        if (PlayingUser(i) && !(map >= 82 && map <= 90) && map != 97)
            NoticeSendToUser(i, 0, 0, 0, 0, 0, 0, "%s", text);
    }
}

const DSF_MONSTER_ROW* RowOfRound(const std::vector<DSF_MONSTER_ROW>& rows, int round)
{
    for (const DSF_MONSTER_ROW& r : rows)
        if (r.Number == round)
            return &r;
    return nullptr;
}

int ValueOfRound(const std::vector<DSF_ROUND_VALUE>& rows, int round)
{
    for (const DSF_ROUND_VALUE& r : rows)
        if (r.Number == round)
            return r.Value;
    return 0;
}

#pragma pack(push, 1)
struct ScoreFrame // C1 DB 05
{
    uint8_t c = 0xC1;
    uint8_t size = 92;
    uint8_t head = 0xDB;
    uint8_t sub = 0x05;
    uint16_t seconds = 0;
    uint8_t pad6[2] = {};
    int32_t points[DSF_TEAMS] = {};
    uint8_t pad48[40] = {};
    uint8_t team = 0;
    uint8_t pad89[3] = {};
};
static_assert(sizeof(ScoreFrame) == 92);

struct TeamListEntry // of C2 DB 07
{
    int32_t teamIndex = 0;
    char name1[11] = {};
    char name2[11] = {};
    uint8_t pad[2] = {};
    int32_t levels = 0;
};
static_assert(sizeof(TeamListEntry) == 32);

struct ScheduleFrame // C1 DB 00
{
    uint8_t c = 0xC1;
    uint8_t size = 56;
    uint8_t head = 0xDB;
    uint8_t sub = 0x00;
    uint8_t days[7] = {};
    uint8_t dayType = 0;
    uint8_t hours1[10] = {};
    uint8_t minutes1[10] = {};
    uint8_t hours2[10] = {};
    uint8_t minutes2[10] = {};
    uint8_t hour3 = 255;
    uint8_t minute3 = 255;
    uint8_t from = 0;
    uint8_t to = 0;
};
static_assert(sizeof(ScheduleFrame) == 56);
#pragma pack(pop)
}

void CDevilSquareFinal::OnTimer()
{
    DayType = GetTournamentDayType();
    if (DayType != 0)
        Run(GetTickCount());
    else
        Enable = 0;
}

void CDevilSquareFinal::DayChanged()
{
    if (GetTournamentDayType() != 0)
    {
        Enable = 1;
        gLog.LogAdd("[DSF] DSF Day Found - enable Event");
        return;
    }
    Enable = 0;
    gLog.LogAdd("[DSF] Not a DSF Day - disable Event");
}

void CDevilSquareFinal::Run(uint32_t tick)
{
    switch (State)
    {
    case DSF_STATE_NONE:
        return ProcNone(tick);
    case DSF_STATE_READY:
        return ProcReady(tick);
    case DSF_STATE_PLAYING:
        return ProcPlaying(tick);
    case DSF_STATE_END:
        return ProcEnd(tick);
    case DSF_STATE_ROUND_BREAK:
        return ProcRoundBreak(tick);
    default:
        return;
    }
}

int CDevilSquareFinal::SecondStep(uint32_t tick)
{
    const uint32_t elapsed = tick - LastTick;
    if (elapsed < 1000)
        return -1;
    LastTick = tick;
    if (m_nRemainTimeMsec > 0)
        m_nRemainTimeMsec -= static_cast<int32_t>(elapsed);
    return static_cast<int>(elapsed);
}

void CDevilSquareFinal::FreeAllTeams()
{
    std::lock_guard lock(teamLock_);
    for (DSF_PARTY_TEAM& team : Teams)
    {
        if (gParty.IsParty(team.PartyNumber))
            ClearPartyAuthDSF(team.PartyNumber);
        FreeTeam(team);
    }
}

void CDevilSquareFinal::ProcNone(uint32_t tick)
{
    if (DayType == 0)
        return;
    if (StartTime == -1)
    {
        const int now = TimeOfDayMs();
        for (const DSF_SCHEDULE_ROW& row : Schedule)
        {
            const int start = row.Hour * 3600000 + row.Minute * 60000;
            if (row.StageType != DayType || now + TownSpawn * 60000 < start || now >= start)
                continue;
            StartTime = start;
            // The countdown's seconds run from here (at start-up no second step was taken yet).
            LastTick = tick;
            m_nRemainTimeMin = TownSpawn;
            Users.fill(DSF_USER_SLOT{});
            FreeAllTeams();
            char text[128];
            std::snprintf(text, sizeof(text), "Tormented Square will be opened after %d minutes", TownSpawn);
            if (g_MapServerManager.OwnRecord() != nullptr)
                GDReqMapSvrMsgMultiCast(g_MapServerManager.GetMapSvrGroup(), text);
            gLog.LogAdd("[DSF] %d minutes to open", TownSpawn);
            ++m_nRemainTimeMin;
            break;
        }
    }
    if (StartTime < 0)
        return;
    if (tick > NextMinuteTick)
    {
        NextMinuteTick = tick + 60000;
        --m_nRemainTimeMin;
        m_nRemainTimeMsec = m_nRemainTimeMin * 60000;
        if (m_nRemainTimeMin >= 1 && m_nRemainTimeMin <= StartIn)
        {
            char text[128];
            std::snprintf(text, sizeof(text), "Tormented Square will close doors after %d minutes", m_nRemainTimeMin);
            NoticeOutsideEvents(text);
            gLog.LogAdd("[DSF] %d minutes to close", m_nRemainTimeMin);
        }
    }
    if (SecondStep(tick) >= 0 && m_nRemainTimeMin <= StartIn)
    {
        if (m_nRemainTimeMsec > kDoorsCloseMs && DoorsOpen == 0)
        {
            DoorsOpen = 1;
            gLog.LogAdd("[DSF] Event has been opened.");
        }
        else if (m_nRemainTimeMsec <= kDoorsCloseMs && DoorsOpen != 0)
        {
            DoorsOpen = 0;
            NoticeOutsideEvents("Tormented Square is closed.");
            gLog.LogAdd("[DSF] Event has been closed.");
        }
    }
    if (m_nRemainTimeMin <= 0 && m_nRemainTimeMsec <= 0)
        StartMatch();
}

void CDevilSquareFinal::CheckUserCount()
{
    std::lock_guard lock(userLock_);
    UserCnt = 0;
    for (DSF_USER_SLOT& s : Users)
    {
        if (s.Index == -1)
            continue;
        if (gObjIndexInRange(s.Index) && gObj[s.Index].Connected == PLAYER_PLAYING &&
            gObj[s.Index].MapNumber == DSF_ARENA_MAP)
        {
            ++UserCnt;
            continue;
        }
        if (gObjIndexInRange(s.Index))
            gObj[s.Index].TournamentIndex = -1;
        s = DSF_USER_SLOT{};
    }
}

bool CDevilSquareFinal::CanStartDSFBattle() const
{
    std::array<int, DSF_TEAMS> entered{};
    for (const DSF_USER_SLOT& s : Users)
        if (s.Index != -1 && s.Entered == 1 && s.Team < DSF_TEAMS && gObjIndexInRange(s.Index) &&
            gObj[s.Index].Connected == PLAYER_PLAYING)
            ++entered[s.Team];
    const int teams = static_cast<int>(std::count_if(entered.begin(), entered.end(), [](int n) { return n >= 2; }));
    const bool can = teams >= MinTeamsToStart;
    gLog.LogAdd("[DSF][CanStartDSFBattle] Result %s nCanEnterPartyCount:%d", can ? "TRUE" : "FALSE", teams);
    return can;
}

void CDevilSquareFinal::StartMatch()
{
    DoorsOpen = 0;
    CheckUserCount();
    for (int i = 0; i < DSF_TEAMS; ++i)
        Teams[static_cast<size_t>(i)].TeamIndex = static_cast<uint8_t>(i);
    if (!CanStartDSFBattle() || UserCnt < MinUserToStart)
        return FailMatch();
    for (DSF_USER_SLOT& s : Users)
    {
        if (!InArena(s.Index) || gObj[s.Index].PartyNumber >= 0)
            continue;
        OBJECT_DATA& o = gObj[s.Index];
        o.TournamentIndex = -1;
        gObjMoveGate(s.Index, kLeaveGate);
        s = DSF_USER_SLOT{};
        gLog.LogAdd("[DSF][Proc_DSFState_None][%s][%s][%s][%d] Not PartyUser Kick Out", o.AccountID, DsfHomeName(o),
                    o.Name, DsfHomeServer(o));
    }
    TeamUserCount.fill(0);
    for (const DSF_USER_SLOT& s : Users)
        if (s.Index != -1 && s.Team < DSF_TEAMS)
            ++TeamUserCount[s.Team];
    SetState_READY();
}

void CDevilSquareFinal::FailMatch()
{
    const bool finalDay = DayType == 3;
    if (finalDay)
        for (DSF_PARTY_TEAM& t : Teams)
            if (t.PartyNumber >= 0 && t.TeamIndex < DSF_TEAMS)
                t.ResultPoints = TeamPoints[t.TeamIndex] = 1;
    MoveArenaUsersOut(false);
    // On the final day the registered teams are still ranked; the END state then does not send them again.
    if (finalDay)
        FinishMatch();
    gLog.LogAdd("[DSF][Proc_DSFState_None] Failed to Start DSF (UserCount: %d) (m_nRemainTimeMin:%d)"
                "(m_nRemainTimeMsec:%d)",
                UserCnt, m_nRemainTimeMin, m_nRemainTimeMsec);
    gLog.LogAdd("[DSF][Proc_DSFState_None] StartFail : Not Enough User!");
    SetState_END();
}

void CDevilSquareFinal::MoveArenaUsersOut(bool resetLook)
{
    for (DSF_USER_SLOT& s : Users)
    {
        if (!InArena(s.Index))
            continue;
        OBJECT_DATA& o = gObj[s.Index];
        o.TournamentIndex = -1;
        gObjMoveGate(s.Index, kLeaveGate);
        // At the end the slots are freed after the state message, which still reaches them.
        if (resetLook)
        {
            o.SkinClass = -1;
            gObjViewportListProtocolCreate(&o);
        }
        else
            s = DSF_USER_SLOT{};
    }
}

void CDevilSquareFinal::SetState_READY()
{
    State = DSF_STATE_READY;
    m_nRemainTimeMsec = WaitingArea * 60000;
    std::vector<TeamListEntry> entries;
    for (const DSF_PARTY_TEAM& t : Teams)
    {
        if (t.PartyNumber < 0)
            continue;
        TeamListEntry& e = entries.emplace_back();
        e.teamIndex = t.TeamIndex;
        std::memcpy(e.name1, t.HomeName[0], 10);
        std::memcpy(e.name2, t.HomeName[1], 10);
        e.levels = t.Level[0] + t.Level[1];
    }
    std::vector<uint8_t> list(16 + entries.size() * sizeof(TeamListEntry), 0);
    list[0] = 0xC2;
    list[1] = static_cast<uint8_t>(list.size() >> 8);
    list[2] = static_cast<uint8_t>(list.size() & 0xFF);
    list[3] = 0xDB;
    list[4] = 0x07;
    const auto count = static_cast<int32_t>(entries.size());
    std::memcpy(list.data() + 8, &count, sizeof(count));
    list[12] = entries.empty() ? 100 : 0;
    if (!entries.empty())
        std::memcpy(list.data() + 16, entries.data(), entries.size() * sizeof(TeamListEntry));
    for (const DSF_USER_SLOT& s : Users)
        if (SlotUser(s.Index))
            ClientPacketSend(s.Index, list.data(), static_cast<int>(list.size()));
    if (DayType == 3)
    {
        for (DSF_PARTY_TEAM& t : Teams)
            if (t.PartyNumber >= 0 && t.TeamIndex < DSF_TEAMS)
                t.ResultPoints = TeamPoints[t.TeamIndex] = 1;
        SendAllTeamScores();
    }
    ReadySent = 1;
    SendState(DSF_STATE_READY, -1);
    gLog.LogAdd("[DSF] SetState READY");
}

void CDevilSquareFinal::ProcReady(uint32_t tick)
{
    if (SecondStep(tick) < 0)
        return;
    if (m_nRemainTimeMsec >= 1 && m_nRemainTimeMsec <= kReadyCountdownMs)
    {
        const uint8_t countdown[4] = {0xC1, 0x04, 0x92, 0x1A};
        for (const DSF_USER_SLOT& s : Users)
            if (InArena(s.Index))
                ClientPacketSend(s.Index, countdown, sizeof(countdown));
    }
    if (UserCnt == 0)
        return SetState_END();
    if (m_nRemainTimeMsec <= 0)
    {
        ++RoundNumber;
        SetState_PLAYING();
        SendAllTeamScores();
    }
}

void CDevilSquareFinal::SetState_PLAYING()
{
    State = DSF_STATE_PLAYING;
    m_nRemainTimeMsec = Round * 60000;
    SetMonsters();
    SendState(DSF_STATE_PLAYING, -1);
    gLog.LogAdd("[DSF] SetState PLAYING");
}

void CDevilSquareFinal::ProcPlaying(uint32_t tick)
{
    RoundBreakSet = 0;
    if (SecondStep(tick) < 0)
        return;
    if (m_nRemainTimeMsec > 0)
        SendAllTeamScores();
    const bool timeUp = m_nRemainTimeMsec <= 0;
    if (UserCnt != 0 && timeUp && RoundNumber >= DSF_ROUNDS)
    {
        AddRoundExtraPoints(DSF_ROUNDS, false);
        SendAllTeamScores();
        SetState_END();
        SendState(DSF_STATE_FINAL_ROUND_OVER, -1);
        FinalDone = 1;
        return;
    }
    if (UserCnt != 0 && timeUp)
        return SetState_ROUND_BREAK();
    // Every team emptied (its users died or left): the seconds of play left are kept.
    if (std::all_of(TeamUserCount.begin(), TeamUserCount.end(), [](int n) { return n <= 0; }))
    {
        SecondsLeft = std::max(m_nRemainTimeMsec, 0) / 1000;
        SendAllTeamScores();
        return SetState_END();
    }
    if (UserCnt == 0)
        SetState_END();
}

void CDevilSquareFinal::AddRoundExtraPoints(int round, bool log)
{
    const int points = ValueOfRound(ExtraPoints, round);
    for (int team = 0; team < DSF_TEAMS; ++team)
    {
        const int users = TeamUserCount[static_cast<size_t>(team)];
        if (users <= 0)
            continue;
        TeamPoints[static_cast<size_t>(team)] += points * users;
        if (log)
            gLog.LogAdd("[DSF] [Round %d Break] %d Team, UserCount:%d, TeamPoint:%d", round, team, users,
                        TeamPoints[static_cast<size_t>(team)]);
    }
}

void CDevilSquareFinal::SetState_ROUND_BREAK()
{
    State = DSF_STATE_ROUND_BREAK;
    if (RoundBreakSet != 1)
    {
        RoundBreakSet = 1;
        const bool bossRound = RoundNumber == 5 || RoundNumber == 10;
        m_nRemainTimeMsec = (bossRound ? AfterBossRound : AfterRound) * 1000;
    }
    ClearMonster();
    SendState(DSF_STATE_ROUND_BREAK, -1);
    AddRoundExtraPoints(RoundNumber, true);
    gLog.LogAdd("[DSF] SetState ROUND_BREAK");
}

void CDevilSquareFinal::ProcRoundBreak(uint32_t tick)
{
    if (SecondStep(tick) < 0)
        return;
    if (m_nRemainTimeMsec <= 0)
    {
        ++RoundNumber;
        SetState_PLAYING();
        RoundBreakSet = 0;
    }
    SendAllTeamScores();
}

void CDevilSquareFinal::SetState_END()
{
    State = DSF_STATE_END;
    m_nRemainTimeMsec = AfterRound * 1000;
    ClearMonster();
    SendState(DSF_STATE_END, -1);
    gLog.LogAdd("[DSF] SetState END");
}

void CDevilSquareFinal::ProcEnd(uint32_t tick)
{
    if (SecondStep(tick) < 0)
        return;
    if (m_nRemainTimeMsec > 0 && m_nRemainTimeMsec <= (AfterRound - 3) * 1000)
        FinishMatch();
    if (m_nRemainTimeMsec > 0)
        return;
    // An end shorter than 3 s still sends the results before the standings are renewed.
    FinishMatch();
    GDReqDSFPartyRankRenew(DayType + 1);
    SetState_NONE();
}

void CDevilSquareFinal::FinishMatch()
{
    if (ResultsSent != 0)
        return;
    SendDSFResult(-1);
    SaveWinnerPartyPoint();
    ResultsSent = 1;
}

void CDevilSquareFinal::SetState_NONE()
{
    MoveArenaUsersOut(true);
    SendState(DSF_STATE_NONE, -1);
    State = DSF_STATE_NONE;
    Users.fill(DSF_USER_SLOT{});
    LastTick = GetTickCount();
    DoorsOpen = 0;
    StartTime = -1;
    m_nRemainTimeMsec = -1;
    SecondsLeft = 0;
    ResultsSent = FinalDone = ReadySent = 0;
    FreeAllTeams();
    EnteredNames.fill(DSF_ENTERED_NAME{});
    RoundNumber = 0;
    TeamUserCount.fill(0);
    TeamPoints.fill(0);
    gLog.LogAdd("[DSF] SetState NONE");
}

void CDevilSquareFinal::SendTeamScore(int team) const
{
    if (team < 0 || team >= DSF_TEAMS)
        return;
    ScoreFrame f;
    f.seconds = static_cast<uint16_t>(std::max(m_nRemainTimeMsec, 0) / 1000);
    std::memcpy(f.points, TeamPoints.data(), sizeof(f.points));
    f.team = static_cast<uint8_t>(team);
    for (const DSF_USER_SLOT& s : Users)
        if (s.Team == team && SlotUser(s.Index))
            ClientPacketSend(s.Index, &f, sizeof(f));
}

void CDevilSquareFinal::SendAllTeamScores() const
{
    for (int team = 0; team < DSF_TEAMS; ++team)
        SendTeamScore(team);
}

void CDevilSquareFinal::SendScheduleInfo(int index) const
{
    if (!gObjIndexInRange(index))
        return;
    ScheduleFrame f;
    const int days[7] = {Elimination[0], Elimination[1], Elimination[2], Elimination[3],
                         SemiFinal[0],   SemiFinal[1],   Final};
    for (int i = 0; i < 7; ++i)
        f.days[i] = static_cast<uint8_t>(days[i]);
    f.dayType = static_cast<uint8_t>(GetTournamentDayType());
    std::memset(f.hours1, 255, 40);
    size_t first = 0, second = 0;
    for (const DSF_SCHEDULE_ROW& row : Schedule)
    {
        const auto hour = static_cast<uint8_t>(row.Hour);
        const auto minute = static_cast<uint8_t>(row.Minute);
        if (row.StageType == 1 && first < 10)
        {
            f.hours1[first] = hour;
            f.minutes1[first++] = minute;
        }
        else if (row.StageType == 2 && second < 10)
        {
            f.hours2[second] = hour;
            f.minutes2[second++] = minute;
        }
        else if (row.StageType == 3)
        {
            f.hour3 = hour;
            f.minute3 = minute;
        }
    }
    f.from = static_cast<uint8_t>(RewardFrom);
    f.to = static_cast<uint8_t>(RewardTo);
    ClientPacketSend(index, &f, sizeof(f));
}

void CDevilSquareFinal::SetMonsters()
{
    if (const DSF_MONSTER_ROW* row = RowOfRound(RoundMonsters, RoundNumber))
        PlaceMonsters(*row, false);
    const int rate = ValueOfRound(AppearanceRates, RoundNumber);
    if (platform::rand() % 100 >= rate)
        return;
    if (const DSF_MONSTER_ROW* row = RowOfRound(EventMonsters, RoundNumber))
        PlaceMonsters(*row, true);
}

void CDevilSquareFinal::PlaceMonsters(const DSF_MONSTER_ROW& row, bool eventMonster)
{
    int placed = 0;
    // A row places one monster more than its count: the monster files are written for that.
    for (size_t spot = 0; spot < Spawns.size() && placed <= row.MonsterCount; ++spot)
    {
        const DSF_SPAWN_ROW& s = Spawns[spot];
        if (s.MapNumber != DSF_ARENA_MAP || s.Type < row.MonsterType)
            continue;
        const int index = gObjAddMonster(DSF_ARENA_MAP);
        if (index < 0)
            continue;
        OBJECT_DATA& m = gObj[index];
        m.PosNum = static_cast<int16_t>(spot);
        m.MapNumber = DSF_ARENA_MAP;
        m.X = m.TX = m.MoveTargetX = m.StartX = static_cast<int16_t>(s.PosX);
        m.Y = m.TY = m.MoveTargetY = m.StartY = static_cast<int16_t>(s.PosY);
        m.Dir = static_cast<uint8_t>(s.Dir);
        if (gObjInitMonsterByClass(index, row.MonsterIndex) == 0)
        {
            gObjDel(index);
            continue;
        }
        m.PosNum = static_cast<int16_t>(spot);
        m.RegenDelay = 500;
        m.Dir = static_cast<uint8_t>(platform::rand() % 8);
        m.ViewRange = 8;
        if (eventMonster)
            m.SpawnTick = GetTickCount();
        ++placed;
    }
}

void CDevilSquareFinal::ClearMonster()
{
    for (int i = 0; i < gConfigread.MonsterCount && i < ObjectTableCount(); ++i)
        if (gObj[i].Connected > PLAYER_EMPTY && gObj[i].MapNumber == DSF_ARENA_MAP)
            gObjDel(i);
    gLog.LogAdd("[DSF][ClearMonster] Clear Monster");
}
