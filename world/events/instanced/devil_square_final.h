#pragma once
// The devil square tournament: two-member parties on map 102 of the battlefield world. Its settings and monster
// files, the day types, the registered teams and the users in the arena, the standings the storage service
// keeps, and the entry, leaving, death and kill-point steps.
#include "world/data/moments.h"
#include "world/data/world_state.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int DSF_TEAMS = 10;
constexpr int DSF_USERS = 20;
constexpr int DSF_LEAGUE_PAIRS = 40;
constexpr int DSF_SEMI_FINAL_PAIRS = 10;
constexpr int DSF_SCHEDULE_ROWS = 25;
constexpr int DSF_ROUNDS = 15;
constexpr int DSF_SPAWN_ROWS = 200;
constexpr uint8_t DSF_NO_TEAM = 255;

// The state message's value after the fifteenth round.
constexpr uint8_t DSF_STATE_FINAL_ROUND_OVER = 5;
constexpr int DSF_ARENA_MAP = 102;
constexpr int DSF_MARKET_MAP = 79;

struct DSF_PARTY_TEAM
{
    int32_t PartyNumber = -1;
    int32_t Member[2] = {-1, -1};
    char Account[2][11] = {};
    char Name[2][11] = {};
    char HomeName[2][11] = {};
    int32_t Server[2] = {-1, -1};
    int32_t Class[2] = {-1, -1};
    int32_t Level[2] = {-1, -1};
    uint8_t Registered = 0;
    uint8_t Stage = 0;
    uint8_t TeamIndex = DSF_NO_TEAM;
    int32_t ResultPoints = 0;
};

struct DSF_USER_SLOT
{
    int32_t Index = -1;
    uint8_t Team = DSF_NO_TEAM;
    uint8_t Entered = 0;
    int32_t PartyNumber = -1;
    char Name[11] = {};
};

#pragma pack(push, 1)
struct DSF_QUALIFIED_PAIR
{
    char Name1[11] = {};
    char Name2[11] = {};
    uint16_t Server1 = 0xFFFF;
    uint16_t Server2 = 0xFFFF;
    uint8_t Rank = 0; // 0 empty
    uint8_t Stage = 0;
    int32_t Points = 0;
};
static_assert(sizeof(DSF_QUALIFIED_PAIR) == 32);
#pragma pack(pop)

struct DSF_ENTERED_NAME
{
    int32_t Slot = -1;
    char Name[11] = {};
};

struct DSF_SCHEDULE_ROW
{
    int32_t Hour = -1;
    int32_t Minute = -1;
    int32_t StageType = 0;
};

struct DSF_MONSTER_ROW
{
    int32_t Number = 0;
    int32_t MonsterIndex = 0;
    int32_t MonsterCount = 0;
    int32_t MonsterType = 0;
    int32_t PointCount = 0;
};

struct DSF_SPAWN_ROW
{
    int32_t Index = 0;
    int32_t MapNumber = 0;
    int32_t Distance = 0;
    int32_t PosX = 0;
    int32_t PosY = 0;
    int32_t Dir = 0;
    int32_t Type = 0;
};

struct DSF_ROUND_VALUE
{
    int32_t Number = 0;
    int32_t Value = 0;
};

class CDevilSquareFinal : public DevilSquareFinalWorldState
{
public:
    CDevilSquareFinal() = default;
    CDevilSquareFinal(const CDevilSquareFinal& other) { *this = other; }
    // The tables and settings (the locks stay each object's own).
    CDevilSquareFinal& operator=(const CDevilSquareFinal& other);
    virtual ~CDevilSquareFinal() = default;

    // "\\Events\\Tormented Square\\TormentedSquare.xml"
    void LoadSettings(const std::string& path);
    // "\\Events\\Tormented Square\\TormentedSquare_Monsters.xml"
    void LoadMonsterList(const std::string& path);
    void Init();
    // The event timer's pass on the battlefield world: the day type, then the match's tick or no entries today.
    void OnTimer();
    // One pass of the match: countdown, READY, the rounds and their breaks, END.
    void Run(uint32_t tick);
    // The day change of the battlefield world: entries open on a tournament day only.
    void DayChanged();
    // 0 no tournament today, 1 qualifying, 2 semi-final, 3 final (by today's day of the month).
    int GetTournamentDayType() const;

    // FD 05: asks the storage service for the standings of a stage (2, 3 or 4).
    void GDReqDSFGoFinalParty(int stage);
    // The storage service's standings (FD 05) into the league, semi-final or winner records.
    void FillStandings(int listType, int count, const uint8_t* entries);
    // The 51 records of the team list (C2 DB 03): 0-39 league, 40-49 semi-final, 50 the winner.
    const DSF_QUALIFIED_PAIR& StandingRecord(int record) const;

    // Teams.
    bool IsUserInTeam(int index) const;
    void RemoveTeamByUser(int index);
    void RemoveTeamByParty(int partyNumber);
    // 0 done, 255 no party, 253 position above 9, 252 position taken or party record not in use.
    uint8_t RegisterTeam(uint8_t position, uint8_t stage, int partyNumber, int index);
    bool IsLeagueQualifiedPair(const char* name1, const char* name2, uint16_t server1, uint16_t server2) const;
    bool IsSemiFinalQualifiedPair(const char* name1, const char* name2, uint16_t server1, uint16_t server2) const;
    // The first team position whose party number is below 0, -1 none.
    int FindFreeTeam() const;
    // The team position holding the party, -1 none.
    int FindTeamOfParty(int partyNumber) const;
    static bool IsWearingTransformRing(int index);
    static void ClearPartyAuthDSF(int partyNumber);

    // Users in the arena.
    int Enter_DSF(int index, uint8_t position);
    int Leave_DSF(int index);
    void DSFUserDie(OBJECT_DATA* obj);

    // The kill point of a monster class on map 102 (0 when neither kill-point list has it).
    int GetMonsterKillPoint(int monsterClass) const;
    // adds points to the user's team and logs the kill
    void AddTeamKillPoint(int index, int points);
    // respawns a party tournament monster on map 102
    void RegenMonster(int index);
    // C1 DB 06, the results: to every slot user (-1) or to the one user a slot holds by name
    void SendDSFResult(int index);
    // a user back on map 79 (or moved to 102) on a tournament day with nobody in the arena: his results
    void SendResultsToUser(int index);
    // C1 DB 04: to one user, or with -1 to every slot user
    void SendState(int state, int index);
    // C1 DB 00: the tournament days and start times, to one user
    void SendScheduleInfo(int index) const;
    // C1 DB 05: the points, to the users of one team
    void SendTeamScore(int team) const;
    bool CanStartDSFBattle() const;
    void CheckUserCount();
    void SetMonsters();
    void ClearMonster();
    // The match's results to the storage service and the winners' records or reward items.
    void SaveWinnerPartyPoint();
    void GDSaveDSFPartyPoint(const DSF_PARTY_TEAM& team, int stage, int points);
    void GDReqDSFPartyRankRenew(int stage);
    void GDReqDSFSetReward(const char* account, const char* name, int characterClass);
    // FD 07: may the user take the final's reward (the client's C1 DB 09)
    void GDReqGetReward(int index);
    void GDReqSetDSFWinnerInformation(int index, int stage, int rewardType);
    void PickUpRewardItem(int index, int itemCode, int position);
    void GiveStageReward(int index, int stage, int kind);

    uint8_t Enable = 0;
    int32_t DayType = 0;
    uint32_t LastTick = 0;
    uint32_t NextMinuteTick = 0;
    int32_t StartTime = -1; // ms of the day
    int32_t m_nRemainTimeMin = 0;
    int32_t m_nRemainTimeMsec = -1;
    uint16_t DoorsOpen = 0;
    uint8_t RoundBreakSet = 0;
    int32_t SecondsLeft = 0;
    uint8_t RoundNumber = 0;
    uint8_t ResultsSent = 0;
    uint8_t FinalDone = 0;
    uint8_t ReadySent = 0;
    int32_t UserCnt = 0;
    std::array<int32_t, DSF_TEAMS> TeamUserCount{};
    std::array<int32_t, DSF_TEAMS> TeamPoints{};

    int32_t MinUserInParty = 0;
    int32_t MinLevel = 0;
    int32_t MinTeamsToStart = 0;
    int32_t MinUserToStart = 0;
    int32_t MaxEnterCount = 0;
    int32_t MonsterUnitNumber = 0;
    int32_t StartIn = 0;
    int32_t WaitingArea = 0;
    int32_t Round = 0;
    int32_t AfterRound = 0;
    int32_t AfterBossRound = 0;
    int32_t TownSpawn = 0;
    std::array<int32_t, 4> Elimination{};
    std::array<int32_t, 2> SemiFinal{};
    int32_t Final = 0;
    int32_t RewardFrom = 0;
    int32_t RewardTo = 0;
    std::vector<DSF_SCHEDULE_ROW> Schedule;
    std::vector<DSF_ROUND_VALUE> AppearanceRates;
    std::vector<DSF_ROUND_VALUE> ExtraPoints;
    std::vector<DSF_MONSTER_ROW> RoundMonsters;
    std::vector<DSF_SPAWN_ROW> Spawns;
    std::vector<DSF_MONSTER_ROW> EventMonsters;

    std::array<DSF_PARTY_TEAM, DSF_TEAMS> Teams{};
    std::array<DSF_USER_SLOT, DSF_USERS> Users{};
    std::array<DSF_ENTERED_NAME, DSF_USERS> EnteredNames{};
    std::array<DSF_QUALIFIED_PAIR, DSF_LEAGUE_PAIRS> League{};
    std::array<DSF_QUALIFIED_PAIR, DSF_SEMI_FINAL_PAIRS> SemiFinals{};
    DSF_QUALIFIED_PAIR Winner{};

private:
    void FreeTeam(DSF_PARTY_TEAM& team);
    // Every team freed under the team lock, the parties' agreement bytes cleared.
    void FreeAllTeams();
    void ProcNone(uint32_t tick);
    void ProcReady(uint32_t tick);
    void ProcPlaying(uint32_t tick);
    void ProcRoundBreak(uint32_t tick);
    void ProcEnd(uint32_t tick);
    void SetState_READY();
    void SetState_PLAYING();
    void SetState_ROUND_BREAK();
    void SetState_END();
    void SetState_NONE();
    void StartMatch();
    void FailMatch();
    // The elapsed time since the last second step, or -1 while a second has not passed.
    int SecondStep(uint32_t tick);
    void SendAllTeamScores() const;
    void AddRoundExtraPoints(int round, bool log);
    // Every slot user on the arena map out through the market gate (his slot freed).
    void MoveArenaUsersOut(bool resetLook);
    void PlaceMonsters(const DSF_MONSTER_ROW& row, bool eventMonster);
    // The results and the winners' save, once a match.
    void FinishMatch();
    std::mutex teamLock_;
    std::mutex userLock_;
};

extern CDevilSquareFinal g_DevilSquareFinal;

// The home name and server code a battlefield user is logged with by the tournament.
const char* DsfHomeName(const OBJECT_DATA& o);
int DsfHomeServer(const OBJECT_DATA& o);
// A name of at most 10 characters, zero-filled.
void DsfCopyName(char (&to)[11], const char* from);

// Takes the user out of the party tournament's arena (map 102): 1 when he was in it.
int Leave_DSF(int index);

// A user leaves the map he stands on (destination kLeavesTheWorld on a close).
void DevilSquareFinalOnLeaveMap(OBJECT_DATA& obj, int destination);

// A user enters a map by a gate move: on the arena map he is shown the last results.
void DevilSquareFinalOnEnterMap(OBJECT_DATA& obj);

// A monster dies in the tournament's arena on the battlefield world: its kill points to the striker's team.
void DevilSquareFinalOnMonsterDies(Death& death);

// A dead monster of the arena is the tournament's to bring back; a user back in its town sees its results.
std::optional<DueBackClaim> DevilSquareFinalOnDueBack(OBJECT_DATA& obj, int index);
void DevilSquareFinalOnRespawned(OBJECT_DATA& obj, int index);
