#pragma once
// The chaos castle survival tournament of the battlefield world: one arena on map 97, entered from map 79, on
// the tournament days of the month (three elimination days, two semi-final days, one final day). It plays as a
// chaos castle (chaos_castle_arena.h) with its own weights; the storage service keeps the points and the
// ranking, and admits the players of the semi-finals and the final.
#include "world/data/moments.h"
#include "world/events/instanced/chaos_castle_arena.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int CCF_MAP = 97;
constexpr int CCF_ENTRY_MAP = 79;
constexpr int CCF_SCHEDULE_ROWS = 40;
constexpr int CCF_RANKS = 50;

// A drop cell of map 97 for a cell with the void bit; x and y are replaced.
void PickChaosCastleFinalDropCell(int& x, int& y);

struct ChaosCastleFinalStart
{
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Stage[3] = {};
};

struct ChaosCastleSurvivalRankEntry
{
    char Name[11] = {};
    uint8_t Place = 0;
    int32_t Points = 0;
};

// The final's award as the settings give it (kept; no rule of the tournament hands it out).
struct ChaosCastleFinalAward
{
    uint8_t Cat = 13;
    uint16_t Index = 276;
    uint8_t Level = 0;
    uint8_t Durability = 0;
    uint8_t Skill = 0;
    uint8_t Luck = 0;
    uint8_t Option = 0;
    uint8_t Exc = 7;
    int32_t Duration = 2419200; // seconds
};

struct ChaosCastleSurvivalData : ChaosCastleData
{
    uint8_t DayType = 0;
    uint8_t NotifySent = 0;
};

class ChaosCastleFinal
{
public:
    ChaosCastleFinal();
    virtual ~ChaosCastleFinal() = default;

    // "\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival.xml"
    void LoadSettings(const std::string& path);
    // "\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival_Monster.xml"
    void LoadMonsterList(const std::string& path);
    void Init();
    // every 100 ms on a battlefield world
    void Run();
    void SetState(int state, bool timeOut = false);
    // the survival event's state (2 and 3 while it plays)
    int GetCurrentState() const { return arena_.State; }
    ChaosCastleSurvivalData& Arena() { return arena_; }

    // 0 none, 1 elimination, 2 semi-final, 3 final (by the day of the month).
    int GetTournamentDayType() const;
    int GetRankingKind() const;
    int GetMinutesToNextStart() const;
    int GetMinutesToFinal() const;
    // 0 inside the final's window, else 1.
    int CheckFinalTime() const;
    bool RealFinalDayEnd() const;
    int GetCurPlayUser();
    void SetOpenTodaySchedule();

    // Client requests: AF 03 schedule, AF 05 entry, AF 06 re-place, AF 07 ranking.
    void CGBattleCoreInfoSend(int index);
    void CGReqCCF_EnterCheck(int index);
    void CGReqCCF_Position(int index);
    void CGReq_CCF_Ranking(const uint8_t* frame, int size, int index);
    // The entry step: 0 entered, -1 list full, -2 already in, -3 not enough zen, -4 bad index, -5 not playing.
    int gObj_EnterChaosCastleFinal(int index);

    // Storage answers.
    void DGAnsChaosCastleFinalRanking(const uint8_t* frame, int size);
    void DGAns_GetCCFPermission(int result, int index);
    void GD_Load_CCF_RankingList(int kind);
    void Send_RangkingInfo(int kind, int index);

    // The day change of the frame's timers: the date check (1003) and the 10-second step (1011).
    void EndOfDay();
    void ResetStep();

    // The death hooks of map 97.
    void BlowObjects(int map, int x, int y);
    // clears the monster's survival list entry and lowers the monster count (atomically, not below 0)
    void RemoveMonster(int monsterIndex);
    void AddMonsterKill(int index);
    void AddUserKill(int index);
    void SetUserDead(int index);
    void SendDeadUserResult(int index);
    // the survival reward of a killed survival monster
    void SearchCCFNDropMonsterItem(int monsterIndex, int killerIndex);
    void OnRewardItemPickedUp(int index, int itemCode, int position);
    void GDReqSetCCFWinerInformation(int index, int dayType, int rewardType);

    int SearchWinner();
    // monster kills + 2 x user kills
    static int Score(const OBJECT_DATA& o);

    int32_t MinPlayer = 5;
    int32_t MinLevel = 280;
    uint8_t RankingLoaded = 0;
    uint8_t Enable = 0;
    uint8_t FinalEnded = 0;
    std::array<ChaosCastleMonsterSpot, CHAOS_ARENA_SPOTS> Spots{};
    int32_t SpotCount = 0;
    uint8_t TournamentDays[6] = {};
    int32_t BoxRates[6] = {30, 45, 60, 75, 90, 100};
    uint8_t m_byBoxDropCnt = 0;
    int32_t Notify = 15;
    int32_t StartIn = 10;
    int32_t Duration = 0;
    int32_t TownSpawn = 0;
    uint8_t RenewSent = 0;
    float ExpMultiplier = 1.0f;
    ChaosCastleFinalAward FinalAward;
    int32_t EntryFee[3] = {0, 0, 0}; // by day type 1-3
    std::vector<ChaosCastleFinalStart> m_vtCCFOpenTime;
    std::vector<ChaosCastleFinalStart> Schedule;
    std::array<ChaosCastleSurvivalRankEntry, CCF_RANKS> Ranking{};
    uint8_t ResetPending = 0;
    int32_t ResetCount = 0;

private:
    void SetState_Closed();
    void SetState_Playing();
    void SetState_PlayEnd(bool timeOut);
    void ProcState_Closed();
    void ProcState_Playing();
    void ProcState_PlayEnd();
    bool Act();
    void SyncStartTime();
    void StartBattle();
    void SetMonsters();
    void SetMonsterDropItems(int dayType);
    void PlayStep();
    void CheckUserFall();
    void EndGame(bool timeOut, const char* tag);
    void SendWinResult(int index);
    void SendAllLoserFailMessage(int winner);
    void SendResult(int index, int points, int message, int result, const char* log);
    void GD_Req_Save_CCF_Result(int index, int points, int dayType);
    void GD_SendCCFInfoAllServer(int minutes, int dayType);
    void GD_Req_Get_Permission(int index);
    void CCF_Start_Fail_So_RollBack();
    void ClearMonster();
    void SendEntryAnswer(int index, int result, int minutes = 0);
    int FeeOf(int dayType) const;
    bool HoldsSlot(const OBJECT_DATA& o) const;

    ChaosCastleSurvivalData arena_;
    ChaosArenaLandingTables tables_ = BuildChaosArenaLandingTables();
};

extern ChaosCastleFinal g_ChaosCastleFinal;

// A monster dies on the survival map: the blast, the map's list and the top damage dealer's kill.
void ChaosCastleFinalOnMonsterDies(Death& death);

// A player dies on the survival map: he is out, his killer's kill counts, and he gets his result.
void ChaosCastleFinalOnPlayerDies(Death& death);

// The final's battle runs on its map.
std::optional<EventSaysYes> ChaosCastleFinalBattleRuns(int map);
// The final's battle on a battlefield server keeps its users' positions unchecked.
std::optional<EventSaysYes> ChaosCastleFinalKeepsPositions(int map);
