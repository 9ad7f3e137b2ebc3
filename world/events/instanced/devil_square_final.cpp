// The devil square tournament: its files, day types, teams, users in the arena, standings and kill points.
#include "world/events/instanced/devil_square_final.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "world/data/moments.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/service_link_sockets.h"
#include "world/monsters/monster_actions.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/party.h"
#include "world/data/moments.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

CDevilSquareFinal g_DevilSquareFinal;

namespace
{
constexpr const char* kFailFormat = "Failed to load %s file (%s)";
constexpr int kRingPositions[] = {10, 11};
constexpr int kTransformRings[] = {
    ItemCode(13, 10),  ItemCode(13, 39),  ItemCode(13, 40),  ItemCode(13, 41),  ItemCode(13, 68),
    ItemCode(13, 76),  ItemCode(13, 77),  ItemCode(13, 78),  ItemCode(13, 122), ItemCode(13, 163),
    ItemCode(13, 164), ItemCode(13, 165), ItemCode(13, 166), ItemCode(13, 169), ItemCode(13, 170),
};

bool SameName(const char* a, const char* b)
{
    return std::strncmp(a, b, 10) == 0;
}

bool PairMatches(const DSF_QUALIFIED_PAIR& p, const char* n1, const char* n2, uint16_t s1, uint16_t s2)
{
    if (p.Rank == 0)
        return false;
    return (SameName(p.Name1, n1) && p.Server1 == s1 && SameName(p.Name2, n2) && p.Server2 == s2) ||
           (SameName(p.Name1, n2) && p.Server1 == s2 && SameName(p.Name2, n1) && p.Server2 == s1);
}

// The rows of a section, each with the Number of its Round element, at most the table's size.
std::vector<DSF_MONSTER_ROW> MonsterRows(const pugi::xml_node& section)
{
    std::vector<DSF_MONSTER_ROW> rows;
    for (const pugi::xml_node& round : section.children("Round"))
        for (const pugi::xml_node& m : round.children())
            if (rows.size() < DSF_ROUNDS)
                rows.push_back({event_xml::Int(round, "Number"), event_xml::Int(m, "MonsterIndex"),
                                event_xml::Int(m, "MonsterCount"), event_xml::Int(m, "MonsterType"),
                                event_xml::Int(m, "PointCount")});
    return rows;
}

std::vector<DSF_ROUND_VALUE> RoundValues(const pugi::xml_node& section, const char* attribute)
{
    std::vector<DSF_ROUND_VALUE> rows;
    for (const pugi::xml_node& round : section.children("Round"))
        if (rows.size() < DSF_ROUNDS)
            rows.push_back({event_xml::Int(round, "Number"), event_xml::Int(round, attribute)});
    return rows;
}

#pragma pack(push, 1)
struct StageRequest // FD 03 and FD 05
{
    PBMSG_HEAD2 h;
    uint8_t stage;
    uint8_t pad[3];
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t tail[2];
};
static_assert(sizeof(StageRequest) == 16);
#pragma pack(pop)

void SendStageRequest(uint8_t sub, int stage)
{
    const std::tm now = platform::LocalTime(static_cast<std::time_t>(platform::Now()));
    StageRequest frame{};
    frame.h.set(0xFD, sub, sizeof(frame));
    frame.stage = static_cast<uint8_t>(stage);
    frame.year = now.tm_year + 1900;
    frame.month = static_cast<uint8_t>(now.tm_mon + 1);
    frame.day = static_cast<uint8_t>(now.tm_mday);
    wsKestrinLink.SendPacket(&frame, sizeof(frame));
}
}

void DsfCopyName(char (&to)[11], const char* from)
{
    std::memset(to, 0, sizeof(to));
    std::memcpy(to, from, strnlen(from, 10));
}

const char* DsfHomeName(const OBJECT_DATA& o)
{
    static thread_local char name[11];
    DsfCopyName(name, o.lpUserData != nullptr ? o.lpUserData->BattleCoreName : "");
    return name;
}

int DsfHomeServer(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->BattleCoreServerCode : 0;
}

CDevilSquareFinal& CDevilSquareFinal::operator=(const CDevilSquareFinal& other)
{
    if (this == &other)
        return *this;
    Enable = other.Enable;
    DayType = other.DayType;
    State = other.State;
    LastTick = other.LastTick;
    NextMinuteTick = other.NextMinuteTick;
    StartTime = other.StartTime;
    m_nRemainTimeMin = other.m_nRemainTimeMin;
    m_nRemainTimeMsec = other.m_nRemainTimeMsec;
    DoorsOpen = other.DoorsOpen;
    RoundBreakSet = other.RoundBreakSet;
    SecondsLeft = other.SecondsLeft;
    RoundNumber = other.RoundNumber;
    ResultsSent = other.ResultsSent;
    FinalDone = other.FinalDone;
    ReadySent = other.ReadySent;
    UserCnt = other.UserCnt;
    TeamUserCount = other.TeamUserCount;
    TeamPoints = other.TeamPoints;
    MinUserInParty = other.MinUserInParty;
    MinLevel = other.MinLevel;
    MinTeamsToStart = other.MinTeamsToStart;
    MinUserToStart = other.MinUserToStart;
    MaxEnterCount = other.MaxEnterCount;
    MonsterUnitNumber = other.MonsterUnitNumber;
    StartIn = other.StartIn;
    WaitingArea = other.WaitingArea;
    Round = other.Round;
    AfterRound = other.AfterRound;
    AfterBossRound = other.AfterBossRound;
    TownSpawn = other.TownSpawn;
    Elimination = other.Elimination;
    SemiFinal = other.SemiFinal;
    Final = other.Final;
    RewardFrom = other.RewardFrom;
    RewardTo = other.RewardTo;
    Schedule = other.Schedule;
    AppearanceRates = other.AppearanceRates;
    ExtraPoints = other.ExtraPoints;
    RoundMonsters = other.RoundMonsters;
    Spawns = other.Spawns;
    EventMonsters = other.EventMonsters;
    Teams = other.Teams;
    Users = other.Users;
    EnteredNames = other.EnteredNames;
    League = other.League;
    SemiFinals = other.SemiFinals;
    Winner = other.Winner;
    return *this;
}

void CDevilSquareFinal::LoadSettings(const std::string& path)
{
    *this = CDevilSquareFinal();
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    const pugi::xml_node root = doc.child("TormentedSquare");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_DEVIL_SQUARE_FINAL);
    MinUserInParty = event_xml::Int(root, "MinUserInParty");
    MinLevel = event_xml::Int(root, "MinLevel");
    MinTeamsToStart = event_xml::Int(root, "MinTeamsToStart");
    MinUserToStart = event_xml::Int(root, "MinUserToStart");
    MaxEnterCount = event_xml::Int(root, "MaxEnterCount");
    MonsterUnitNumber = event_xml::Int(root, "MonsterUnitNumber");
    const pugi::xml_node time = root.child("Time");
    StartIn = event_xml::Int(time, "StartIn");
    WaitingArea = event_xml::Int(time, "WaitingArea");
    Round = event_xml::Int(time, "Round");
    AfterRound = event_xml::Int(time, "AfterRound");
    AfterBossRound = event_xml::Int(time, "AfterBossRound");
    TownSpawn = event_xml::Int(time, "TownSpawn");
    const pugi::xml_node days = root.child("TournamentCycleDay");
    const char* eliminations[] = {"EliminationOne", "EliminationTwo", "EliminationThree", "EliminationFour"};
    for (size_t i = 0; i < Elimination.size(); ++i)
        Elimination[i] = event_xml::Int(days, eliminations[i]);
    SemiFinal = {event_xml::Int(days, "SemiFinalOne"), event_xml::Int(days, "SemiFinalTwo")};
    Final = event_xml::Int(days, "Final");
    RewardFrom = event_xml::Int(root.child("RewardDayRange"), "From");
    RewardTo = event_xml::Int(root.child("RewardDayRange"), "To");
    for (const pugi::xml_node& row : root.child("EventSchedule").children("Start"))
        if (Schedule.size() < DSF_SCHEDULE_ROWS)
            Schedule.push_back(
                {event_xml::Int(row, "Hour"), event_xml::Int(row, "Minute"), event_xml::Int(row, "StageType")});
    AppearanceRates = RoundValues(root.child("EventMonsterAppearanceRate"), "SpawnRate");
    ExtraPoints = RoundValues(root.child("RoundExtraPointReward"), "PointCount");
}

void CDevilSquareFinal::LoadMonsterList(const std::string& path)
{
    RoundMonsters.clear();
    Spawns.clear();
    EventMonsters.clear();
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, kFailFormat))
        return;
    const pugi::xml_node root = doc.first_child();
    RoundMonsters = MonsterRows(root.child("MonsterRoundSettings"));
    EventMonsters = MonsterRows(root.child("EventMonsterSettings"));
    for (const pugi::xml_node& s : root.child("MonsterSpawnSettings").children("Spawn"))
        if (Spawns.size() < DSF_SPAWN_ROWS)
            Spawns.push_back({event_xml::Int(s, "Index"), event_xml::Int(s, "MapNumber"),
                              event_xml::Int(s, "Distance"), event_xml::Int(s, "PosX"), event_xml::Int(s, "PosY"),
                              event_xml::Int(s, "Dir"), event_xml::Int(s, "Type")});
}

int CDevilSquareFinal::GetTournamentDayType() const
{
    const int day = platform::LocalTime(static_cast<std::time_t>(platform::Now())).tm_mday;
    if (day == Final)
        return 3;
    if (day == SemiFinal[0] || day == SemiFinal[1])
        return 2;
    return std::find(Elimination.begin(), Elimination.end(), day) != Elimination.end() ? 1 : 0;
}

void CDevilSquareFinal::ClearPartyAuthDSF(int partyNumber)
{
    if (!gParty.IsParty(partyNumber))
        return;
    gParty.ClearPartyAuthDSF(partyNumber);
    gLog.LogAdd("[DSF][ClearPartyAuthDSF]PartyID:%d", partyNumber);
}

void CDevilSquareFinal::FreeTeam(DSF_PARTY_TEAM& team)
{
    team = DSF_PARTY_TEAM{};
}

void CDevilSquareFinal::Init()
{
    if (!EventSwitchOn(EVENT_SWITCH_DEVIL_SQUARE_FINAL))
    {
        Enable = 0;
        return;
    }
    gLog.LogAdd("[DSF] Event Initializing...");
    DayType = GetTournamentDayType();
    std::lock_guard lock(teamLock_);
    for (DSF_PARTY_TEAM& team : Teams)
    {
        if (team.PartyNumber >= 0)
            ClearPartyAuthDSF(team.PartyNumber);
        FreeTeam(team);
    }
}

void CDevilSquareFinal::GDReqDSFGoFinalParty(int stage)
{
    SendStageRequest(0x05, stage);
}

void CDevilSquareFinal::GDReqDSFPartyRankRenew(int stage)
{
    SendStageRequest(0x03, stage);
}

void CDevilSquareFinal::FillStandings(int listType, int count, const uint8_t* entries)
{
    constexpr int kEntry = 40;
    const auto fill = [&](DSF_QUALIFIED_PAIR* records, int size) {
        for (int i = 0; i < size; ++i)
            records[i] = DSF_QUALIFIED_PAIR{};
        for (int i = 0; i < std::min(count, size); ++i)
        {
            DSF_QUALIFIED_PAIR entry;
            std::memcpy(&entry, entries + i * kEntry, sizeof(entry));
            entry.Name1[10] = entry.Name2[10] = 0;
            if (entry.Rank != 0)
                records[i] = entry;
        }
    };
    switch (listType)
    {
    case 2:
        fill(League.data(), DSF_LEAGUE_PAIRS);
        break;
    case 3:
        fill(SemiFinals.data(), DSF_SEMI_FINAL_PAIRS);
        break;
    case 4:
        if (count > 0)
            fill(&Winner, 1);
        break;
    default:
        break;
    }
}

const DSF_QUALIFIED_PAIR& CDevilSquareFinal::StandingRecord(int record) const
{
    if (record < DSF_LEAGUE_PAIRS)
        return League[static_cast<size_t>(std::max(record, 0))];
    if (record < DSF_LEAGUE_PAIRS + DSF_SEMI_FINAL_PAIRS)
        return SemiFinals[static_cast<size_t>(record - DSF_LEAGUE_PAIRS)];
    return Winner;
}

bool CDevilSquareFinal::IsUserInTeam(int index) const
{
    if (!gObjIndexInRange(index))
        return false;
    for (const DSF_PARTY_TEAM& t : Teams)
        if (t.PartyNumber != -1 && (SameName(t.Name[0], gObj[index].Name) || SameName(t.Name[1], gObj[index].Name)))
            return true;
    return false;
}

void CDevilSquareFinal::RemoveTeamByUser(int index)
{
    if (!gObjIndexInRange(index))
        return;
    std::lock_guard lock(teamLock_);
    for (DSF_PARTY_TEAM& t : Teams)
        if (SameName(t.Name[0], gObj[index].Name) || SameName(t.Name[1], gObj[index].Name))
        {
            FreeTeam(t);
            return;
        }
}

void CDevilSquareFinal::RemoveTeamByParty(int partyNumber)
{
    std::lock_guard lock(teamLock_);
    for (DSF_PARTY_TEAM& t : Teams)
        if (t.PartyNumber == partyNumber)
        {
            FreeTeam(t);
            return;
        }
}

uint8_t CDevilSquareFinal::RegisterTeam(uint8_t position, uint8_t stage, int partyNumber, int index)
{
    if (partyNumber < 0)
        return 255;
    if (position > DSF_TEAMS - 1)
        return 253;
    if (Teams[position].PartyNumber != -1)
        return 252;
    std::lock_guard lock(teamLock_);
    DSF_PARTY_TEAM& t = Teams[position];
    const auto fillMember = [&t](int slot, const OBJECT_DATA& o) {
        t.Member[slot] = o.m_Index;
        DsfCopyName(t.Account[slot], o.AccountID);
        DsfCopyName(t.Name[slot], o.Name);
        DsfCopyName(t.HomeName[slot], DsfHomeName(o));
        t.Server[slot] = DsfHomeServer(o);
        t.Class[slot] = o.Class;
        t.Level[slot] = o.Level + o.mLevel;
    };
    t.PartyNumber = partyNumber;
    t.Registered = 1;
    t.Stage = stage;
    fillMember(0, gObj[index]);
    const PARTY_DATA* p = gParty.Get(partyNumber);
    if (p == nullptr || p->Count == 0)
        return 252;
    for (int slot = 0; slot < 2; ++slot)
    {
        const int member = p->Number[slot];
        if (member > 0 && member != index && gObjIndexInRange(member))
            fillMember(1, gObj[member]);
    }
    return 0;
}

bool CDevilSquareFinal::IsLeagueQualifiedPair(const char* name1, const char* name2, uint16_t server1,
                                              uint16_t server2) const
{
    return std::any_of(League.begin(), League.end(),
                       [&](const DSF_QUALIFIED_PAIR& p) { return PairMatches(p, name1, name2, server1, server2); });
}

bool CDevilSquareFinal::IsSemiFinalQualifiedPair(const char* name1, const char* name2, uint16_t server1,
                                                 uint16_t server2) const
{
    return std::any_of(SemiFinals.begin(), SemiFinals.end(),
                       [&](const DSF_QUALIFIED_PAIR& p) { return PairMatches(p, name1, name2, server1, server2); });
}

int CDevilSquareFinal::FindFreeTeam() const
{
    for (int i = 0; i < DSF_TEAMS; ++i)
        if (Teams[i].PartyNumber < 0)
            return i;
    return -1;
}

int CDevilSquareFinal::FindTeamOfParty(int partyNumber) const
{
    for (int i = 0; i < DSF_TEAMS; ++i)
        if (Teams[i].PartyNumber == partyNumber)
            return i;
    return -1;
}

bool CDevilSquareFinal::IsWearingTransformRing(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].pInventory == nullptr)
        return false;
    for (int position : kRingPositions)
    {
        const CItem& ring = gObj[index].pInventory[position];
        if (ring.IsItem() && std::find(std::begin(kTransformRings), std::end(kTransformRings), ring.m_Code) !=
                                 std::end(kTransformRings))
            return true;
    }
    return false;
}

int CDevilSquareFinal::Enter_DSF(int index, uint8_t position)
{
    if (Enable == 0)
    {
        gLog.LogAdd("[DSF] Enter Error: DSF is not active");
        return 0;
    }
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("[DSF] Enter Error: Critical Error (lpObj)");
        return 0;
    }
    OBJECT_DATA& o = gObj[index];
    if (State != DSF_STATE_NONE)
    {
        gLog.LogAdd("[DSF] Enter Error: DSF is ongoing!");
        return 0;
    }
    if (o.TournamentIndex != -1)
    {
        gLog.LogAdd("[DSF][Enter_DSF] Enter Error: DSFIndex Fail %d", o.TournamentIndex);
        return 0;
    }
    int slot = -1;
    {
        std::lock_guard lock(userLock_);
        const bool teamHoldsParty = position < DSF_TEAMS && Teams[position].PartyNumber == o.PartyNumber &&
                                    o.PartyNumber >= 0;
        for (int i = 0; i < DSF_USERS && slot < 0 && teamHoldsParty; ++i)
        {
            DSF_USER_SLOT& s = Users[i];
            if (s.Index != -1)
                continue;
            slot = i;
            s.Index = index;
            s.Team = position;
            s.Entered = 1;
            s.PartyNumber = o.PartyNumber;
            DsfCopyName(s.Name, o.Name);
            ++UserCnt;
            o.TournamentIndex = i;
            gLog.LogAdd("[DSF][Enter_DSF][%s][%s][%s][%d] UserCnt:[%d], DSFIndex:[%d], Team:%d", o.AccountID,
                        DsfHomeName(o), o.Name, DsfHomeServer(o), UserCnt, i, position);
        }
    }
    if (slot < 0)
    {
        gLog.LogAdd("[DSF][Enter_DSF][%s][%s][%s][%d] Enter Fail, class : %d", o.AccountID, DsfHomeName(o), o.Name,
                    DsfHomeServer(o), o.Class);
        return 0;
    }
    EnteredNames[static_cast<size_t>(slot)].Slot = slot;
    DsfCopyName(EnteredNames[static_cast<size_t>(slot)].Name, o.Name);
    gLog.LogAdd("[DSF][Enter_DSF][%s][%s][%s][%d] Enter Success, class : %d", o.AccountID, DsfHomeName(o), o.Name,
                DsfHomeServer(o), o.Class);
    SendState(0, index);
    return 1;
}

int Leave_DSF(int index)
{
    return g_DevilSquareFinal.Leave_DSF(index);
}

int CDevilSquareFinal::Leave_DSF(int index)
{
    if (!gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& o = gObj[index];
    const int slot = o.TournamentIndex;
    if (slot < 0 || slot >= DSF_USERS || Users[static_cast<size_t>(slot)].Index != index ||
        o.Connected != PLAYER_PLAYING)
        return 0;
    {
        std::lock_guard lock(userLock_);
        DSF_USER_SLOT& s = Users[static_cast<size_t>(slot)];
        if (s.Team < DSF_TEAMS)
        {
            --TeamUserCount[s.Team];
            if (ReadySent == 0 && TeamUserCount[s.Team] <= 0)
            {
                const DSF_PARTY_TEAM& team = Teams[s.Team];
                gLog.LogAdd("[DSF][Leave_DSF][%s][%s][%s][%d] All PartyUser Leave : Game is not start, "
                            "TeamIndex:[%d], PartyUserName1:%s, PartyUserName2:%s",
                            o.AccountID, DsfHomeName(o), o.Name, DsfHomeServer(o), s.Team, team.HomeName[0],
                            team.HomeName[1]);
                for (DSF_USER_SLOT& other : Users)
                    if (other.Index >= 0 && (other.Index == team.Member[0] || other.Index == team.Member[1]) &&
                        other.Index != index)
                        other = DSF_USER_SLOT{};
                RemoveTeamByParty(team.PartyNumber);
            }
        }
        gLog.LogAdd("[DSF][Leave_DSF][%s][%s][%s][%d] User Leave, UserCnt:[%d], DSFIndex:[%d]", o.AccountID,
                    DsfHomeName(o), o.Name, DsfHomeServer(o), UserCnt, slot);
        o.TournamentIndex = -1;
        --UserCnt;
    }
    gObjViewportListProtocolCreate(&o);
    return 1;
}

void CDevilSquareFinal::DSFUserDie(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    OBJECT_DATA& o = *obj;
    const int slot = o.TournamentIndex;
    if (slot < 0 || slot >= DSF_USERS || Users[static_cast<size_t>(slot)].Index != o.m_Index ||
        o.Connected != PLAYER_PLAYING)
        return;
    std::lock_guard lock(userLock_);
    const uint8_t team = Users[static_cast<size_t>(slot)].Team;
    if (team < DSF_TEAMS)
        --TeamUserCount[team];
    --UserCnt;
    o.TournamentIndex = -1;
    gLog.LogAdd("[DSF][DSFUserDie][%s][%s][%s][%d] UserDie", o.AccountID, DsfHomeName(o), o.Name, DsfHomeServer(o));
}

int CDevilSquareFinal::GetMonsterKillPoint(int monsterClass) const
{
    for (const std::vector<DSF_MONSTER_ROW>* rows : {&EventMonsters, &RoundMonsters})
        for (const DSF_MONSTER_ROW& r : *rows)
            if (r.MonsterIndex == monsterClass)
                return r.PointCount;
    return 0;
}

void CDevilSquareFinal::AddTeamKillPoint(int index, int points)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const int slot = o.TournamentIndex;
    if (slot < 0 || slot >= DSF_USERS || Users[static_cast<size_t>(slot)].Team >= DSF_TEAMS)
        return;
    TeamPoints[Users[static_cast<size_t>(slot)].Team] += points;
}

void CDevilSquareFinal::RegenMonster(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    // An event monster stays dead until the round ends.
    for (const DSF_MONSTER_ROW& r : EventMonsters)
        if (r.MonsterIndex == o.Class)
            return;
    if (o.PosNum < 0 || o.PosNum >= static_cast<int>(Spawns.size()))
        return;
    const DSF_SPAWN_ROW& s = Spawns[static_cast<size_t>(o.PosNum)];
    const int16_t spot = o.PosNum;
    const int monsterClass = o.Class;
    o.MapNumber = static_cast<uint16_t>(s.MapNumber);
    o.X = o.TX = o.MoveTargetX = static_cast<int16_t>(s.PosX);
    o.Y = o.TY = o.MoveTargetY = static_cast<int16_t>(s.PosY);
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
        return;
    o.PosNum = spot;
    o.DieRegen = 0;
    o.RegenDelay = 500;
    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
    gObjMonsterRespawn(index);
    gObjSetViewFrustum(o.X, o.Y, index);
    gLog.LogAdd("[DSF][DSFMonsterRegen] Monster Regen [%d][%d,%d]", monsterClass, o.X.Value(), o.Y.Value());
}

void CDevilSquareFinal::SendState(int state, int index)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xDB, 0x04, static_cast<uint8_t>(state)};
    if (index >= 0)
    {
        ClientPacketSend(index, frame, sizeof(frame));
        return;
    }
    for (const DSF_USER_SLOT& s : Users)
        if (gObjIndexInRange(s.Index) && gObj[s.Index].Connected > 2)
            ClientPacketSend(s.Index, frame, sizeof(frame));
}

void CDevilSquareFinal::SendResultsToUser(int index)
{
    if (Enable != 0 && DayType != 0 && UserCnt == 0)
        SendDSFResult(index);
}

void DevilSquareFinalOnLeaveMap(OBJECT_DATA& obj, int /*destination*/)
{
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && obj.MapNumber == DSF_ARENA_MAP)
        Leave_DSF(obj.m_Index);
}

void DevilSquareFinalOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    if (v.MapNumber != 102 || gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || a.Type != OBJ_USER)
        return;
    const int points = g_DevilSquareFinal.GetMonsterKillPoint(v.Class);
    g_DevilSquareFinal.AddTeamKillPoint(a.m_Index, points);
    const USER_DATA* user = a.lpUserData;
    gLog.LogAdd("[DSF][MonsterKill][%s][%s][%s][%d] MonsterType:%d, KillPoint:%d", a.AccountID,
                user != nullptr ? user->BattleCoreName : "", a.Name, user != nullptr ? user->BattleCoreServerCode : 0,
                v.Class, points);
}

std::optional<DueBackClaim> DevilSquareFinalOnDueBack(OBJECT_DATA& obj, int index)
{
    if ((obj.Type != OBJ_MONSTER && obj.Type != OBJ_NPC) || obj.MapNumber != DSF_ARENA_MAP)
        return std::nullopt;
    g_DevilSquareFinal.RegenMonster(index);
    return DueBackClaim::Taken;
}

void DevilSquareFinalOnRespawned(OBJECT_DATA& obj, int index)
{
    if (obj.MapNumber == 79)
        g_DevilSquareFinal.SendResultsToUser(index);
}

void DevilSquareFinalOnEnterMap(OBJECT_DATA& obj)
{
    if (obj.MapNumber == 102)
        g_DevilSquareFinal.SendResultsToUser(obj.m_Index);
}

void DevilSquareFinalOnPenalty(OBJECT_DATA& v, OBJECT_DATA& k)
{
    if (v.MapNumber == 102)
        g_DevilSquareFinal.DSFUserDie(&v);
}
