#pragma once
// Chaos castle: seven free-for-all arenas (castles 0-5 on maps 18-23, castle 6 on map 53) on one daily
// schedule. Entry opens StartIn minutes before a start; the castle holds its users in the waiting area for a
// minute, fills itself with monsters and lets everyone fight while the floor collapses ring by ring; the last
// user standing, or the best scorer alive at time-out, wins.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/events/instanced/chaos_castle_arena.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int CHAOS_CASTLE_CLASSES = 8;

// The fixed figures of each castle.
struct ChaosCastleConstants
{
    int map;
    int entryGate;
    int fee;
    int expPerUserKill;
    int expPerMonsterKill;
    int gracesRewarded;  // items 14,13 given to monsters
    int spiritsRewarded; // items 14,14
    int battlefieldBoxes; // items 14,261 on a battlefield world
};
extern const ChaosCastleConstants kChaosCastleTable[CHAOS_CASTLE_COUNT];
// A game that cannot start gives back the fee and this much more.
constexpr int CHAOS_CASTLE_REFUND_ADDITION = 2500;

struct ChaosCastleEntryLevel
{
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
};

struct ChaosCastleOpenTime
{
    int32_t Hour = 0;
    int32_t Minute = 0;
};

// The next start of a daily list: minutes from midnight, tomorrow when none is strictly later today; rows at
// or after minute 1500 never count. Nothing when the list holds no usable row.
struct ChaosCastleNextStart
{
    int32_t Hour = 0;
    int32_t Minute = 0;
    bool Tomorrow = false;
};
bool ChaosCastleFindNextStart(const std::vector<ChaosCastleOpenTime>& times, int nowHour, int nowMinute,
                              ChaosCastleNextStart& next);
// ((hours x 60 + minute - now minute) x 60 - now second) seconds to that start.
int32_t ChaosCastleSecondsTo(const ChaosCastleNextStart& next, int nowHour, int nowMinute, int nowSecond);

class CChaosCastle
{
public:
    CChaosCastle();
    virtual ~CChaosCastle() = default;

    // "\\Events\\ChaosCastle\\ChaosCastle.xml"
    void LoadEventSettings(const std::string& path);
    // "\\Events\\ChaosCastle\\ChaosCastle_Monster.xml"
    void LoadMonsterSetBase(const std::string& path);
    void Init();
    // every 100 ms
    void Run();
    void SetState(int castle, int state);
    int GetCastleState(int castle) const;
    int32_t GetMinutesToNextStart(int castle) const;
    // The castle of a playing user by class row and level plus master level, -1 none.
    int GetCastleIndexByUserLevel(int index, int characterClass) const;
    // maps 18-23 castles 0-5, map 53 castle 6, others -1
    static int GetCastleIndexByMap(int map);
    static int GetMapNumberByCastle(int castle);
    int GetCurPlayUser(int castle);
    int GetCurMonsterCount(int castle);
    ChaosCastleData& Castle(int castle) { return castles_[castle]; }

    // Entry: AF 01 (the ticket's inventory position at byte 5) and AF 02 (re-place at the own cell).
    void CGChaosCastleEntryRecv(const uint8_t* frame, int size, int index);
    void CGChaosCastlePositionRecv(int index);
    int AddUser(int castle, int index);
    void RemoveUser(int castle, int index);

    // The roaming distance of a castle's monster by castle and spot number.
    int GetMoveDistance(int castle, int spot) const;
    // The exp multiplier of the user's castle (1 outside a castle).
    float GetExperienceFactor(int index) const;

    // The death hooks.
    void BlowObjects(int map, int x, int y);
    void DelMonsterFromList(int castle, int monsterIndex);
    int AddMonsterKill(int index);
    int AddUserKill(int index);
    void SetUserDead(int castle, int index);
    void RewardDeadUser(int castle, int index);
    void DropMonsterRewardItem(int castle, int monsterIndex, int killerIndex);

    // Battlefield rewards: the pick-up of a reward item (the reward answer's items are granted by the
    // battlefield answers).
    void OnRewardItemPickedUp(int index, int itemCode, int position);

    // The end of a game: 0 play on, 1 one user and no monster left, 2 no user left.
    int CheckPlayEnded(int castle);
    // The winner of the castle's slots, -1 none.
    int SearchWinner(int castle);
    // The capped gain that was applied (before the bonus items); what exceeds one level-up is dropped.
    int64_t GiveUserExp(int index, int64_t exp);

    uint8_t EntryOpen = 0; // castle 0's entry-open byte, shown by the status bar
    int32_t Enable = 0;
    int32_t StartIn = 10;
    int32_t Duration = 0;
    int32_t TownSpawn = 0;
    int32_t MinPlayer = 2;
    std::array<int32_t, CHAOS_CASTLE_COUNT> SpotCount{};
    std::array<std::array<ChaosCastleMonsterSpot, CHAOS_ARENA_SPOTS>, CHAOS_CASTLE_COUNT> Spots{};
    std::vector<ChaosCastleOpenTime> m_vtChaosCastleOpenTime;
    ChaosCastleEntryLevel EntryLevel[CHAOS_CASTLE_CLASSES][CHAOS_CASTLE_COUNT] = {};

private:
    void SetState_CLOSED(int castle);
    void SetState_PLAYING(int castle);
    void SetState_PLAYEND(int castle);
    void ProcState_Closed(int castle);
    void ProcState_Playing(int castle);
    void ProcState_PlayEnd(int castle);
    // True when the castle acts now (a second passed): the elapsed time is taken off.
    bool Act(ChaosCastleData& c);
    void SyncStartTime(int castle);
    void ClearCastleData(int castle);
    void StartBattle(int castle);
    void PlayStep(int castle);
    void EndGame(int castle, bool timeOut);
    void SetMonsters(int castle);
    void SetMonsterRewardItems(int castle);
    void CheckUserFall(int castle);
    void CheckFallingStep(int castle);
    void SendCastleState(int castle, int state);
    void RewardWinner(int castle, int winner);
    void RewardRemainingUsers(int castle, int winner);
    void GiveWinnerPrize(int castle, int winner);
    // The slot's user when he is owed his result (marked given now), else null.
    OBJECT_DATA* TakeResult(int castle, int slot);
    void RewardUserExp(int castle, int slot, int winner);
    void RewardBattlefield(int castle, int slot, int winner);
    void LevelUp(OBJECT_DATA& o, int64_t gain);
    void PaybackEntryMoney(int castle);
    void GDReqSaveScore(int castle, int index, int64_t exp, int winner);
    void GD_Req_Save_KillPoint(int castle, int index, int points);
    void GDReqSetUBFReward_CCBattle(int index, int rewardType);
    void MapClearAsk(int castle, int index);
    // The user holds his slot of that castle.
    bool HoldsSlotOf(int castle, const OBJECT_DATA& o) const;
    int ExitGate() const;

    std::array<ChaosCastleData, CHAOS_CASTLE_COUNT> castles_;
    ChaosArenaLandingTables tables_ = BuildChaosArenaLandingTables();
};

extern CChaosCastle g_ChaosCastle;

// A player's share of a kill in a chaos castle: his castle's factor (1 outside one).
std::optional<float> ChaosCastleKillExpFactor(const OBJECT_DATA& player);

// The battle of the map's chaos castle runs.
std::optional<EventSaysYes> ChaosCastleBattleRuns(int map);

// A monster dies in a chaos castle: the blast, the castle's list and the top damage dealer's kill.
void ChaosCastleOnMonsterDies(Death& death);

// A player dies in a chaos castle: he is out, his killer's kill counts, and his reward is given.
void ChaosCastleOnPlayerDies(Death& death);

// A monster of the castles' maps roams by its castle's spot; one of no spot stays on its cell.
std::optional<int> ChaosCastleRoamDistance(OBJECT_DATA& obj);
