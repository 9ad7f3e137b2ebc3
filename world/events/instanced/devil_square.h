#pragma once
// Devil square: seven squares (0-3 on map 9, 4-6 on map 32) that share one daily schedule. The squares are
// closed, then open for entry by invitation, then played with placed, respawning and boss monsters; at the
// close every square is ranked by kill score and its players rewarded.
#include "world/data/moments.h"
#include "world/data/world_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int DEVIL_SQUARE_COUNT = 7;
constexpr int DEVIL_SQUARE_SPOTS = 10;
constexpr int DEVIL_SQUARE_APPEARANCES = 15;
constexpr int DEVIL_SQUARE_PLACES = 4;
constexpr uint8_t DEVIL_SQUARE_NONE = 255;

#pragma pack(push, 1)
struct DevilSquareMonsterSpot
{
    uint16_t Class = 0;
    uint8_t Map = 0;
    uint8_t Distance = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t EndX = 0;
    uint8_t EndY = 0;
    uint8_t Dir = 0;
    uint8_t Count = 0;
};
static_assert(sizeof(DevilSquareMonsterSpot) == 10);
#pragma pack(pop)

struct DevilSquareEntryLevel
{
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t GateNumber = 0;
};

struct DevilSquareMonsterAppearance
{
    int16_t Class = -1; // -1 free
    int32_t SpawnStartTime = 0;
    int32_t SpawnEndTime = 0;
    int32_t Square = 0;
};

struct DevilSquareBossAppearance
{
    int16_t Class = -1; // -1 free
    int32_t SpawnTime = 0;
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t EndX = 0;
    int32_t EndY = 0;
    int32_t Square = 0;
};

struct DevilSquareRankingPlace
{
    int32_t ZenBonus = 0;
    int32_t ExpBonus = 0;
};

// The reward place of rank k (1-based) among n ranked users, and the place the ranking table shows for it.
int DevilSquareRewardPlace(int rank, int count);
int DevilSquareTablePlace(int rank, int count);

class CDevilSquareGround
{
public:
    virtual ~CDevilSquareGround() = default;

    // The loader's reset: square number, user count 0, every appearance row free.
    void Clear(int square);
    // Into the first free row; false when all 15 are taken.
    bool AddMonsterAppearance(const DevilSquareMonsterAppearance& row);
    bool AddBossAppearance(const DevilSquareBossAppearance& row);
    // The classes that respawn in that minute of play.
    std::vector<int> MonsterClassesAt(int minute) const;
    // The bosses of that minute of play appear.
    void RegenBossMonster(int minute);
    // The ranking's messages and rewards of the square (its list already sorted).
    void SendRankingInfo();

    std::array<DevilSquareMonsterAppearance, DEVIL_SQUARE_APPEARANCES> MonsterAppearances{};
    std::array<DevilSquareBossAppearance, DEVIL_SQUARE_APPEARANCES> BossAppearances{};
    std::vector<OBJECT_DATA*> Ranking;
    int32_t Square = 0;
    std::array<DevilSquareRankingPlace, DEVIL_SQUARE_PLACES> Places{};
    int32_t UserCount = 0; // admitted since the square last closed; never lowered before the close
};

class CDevilSquare : public DevilSquareWorldState
{
public:
    CDevilSquare();
    virtual ~CDevilSquare() = default;

    // "\\Events\\DevilSquare\\DevilSquare.xml"
    void LoadEventSettings(const std::string& path);
    // "\\Events\\DevilSquare\\DevilSquare_Monsters.xml"
    void LoadMonsterList(const std::string& path);
    void Init();
    // Every 100 ms on an ordinary world server: the procedure of the state.
    void Run();

    int32_t RemainSeconds = -1; // -1 while counting in minutes; 60 down to 0 in the last minute
    uint32_t LastActTick = 0;
    int32_t CountdownSent = 0;
    int32_t Close = 2;         // minutes from the end of play to the next opening without a schedule
    int32_t ToOpen = 2;
    int32_t PlayDuration = 10;
    int32_t MaxPlayerPerRoom = 0;
    int32_t DevilsEyeDropRate = 0;
    int32_t DevilsKeyDropRate = 0;
    int32_t MaxEnterCount = 4;
    struct StartTime
    {
        int32_t Hour = 0;
        int32_t Minute = 0;
    };
    std::vector<StartTime> Schedule;
    std::array<CDevilSquareGround, DEVIL_SQUARE_COUNT> Grounds;
    std::array<std::array<DevilSquareMonsterSpot, DEVIL_SQUARE_SPOTS>, DEVIL_SQUARE_COUNT> Spots{};
    std::array<int32_t, DEVIL_SQUARE_COUNT> SpotCount{};
    std::array<DevilSquareEntryLevel, DEVIL_SQUARE_COUNT> EntryLevels{};

    // The event-time query's minutes: left while closed, 0 while open, left plus Close while playing or off.
    int32_t GetRemainTime() const { return State == 1 ? 0 : State == 0 ? RemainMinutes : RemainMinutes + Close; }
    // The square of the user's level plus master level (-1 none) and its gate (-1 then).
    int GetSquareIndexByUserLevel(int index, int& gate) const;
    // The remaining minutes to the next scheduled opening; nothing with an empty schedule.
    void SyncStartTime();
    void SetClose();

    // A user admitted into the square through the gate (the entry request's last step).
    void AdmitUser(int index, int square, int gate);

    // respawns a devil square monster ("[DevilSquare] Monster Regen [%d][%d][%d,%d]")
    void RegenMonster(int index);
    // a user who died in a square is respawned
    void UserDied(int index);
    void UserDie(OBJECT_DATA& user);
    // the roaming distance and the respawn cell of a square's monster by square level and spawn index
    int GetMoveDistance(int level, int spawnIndex) const;
    bool GetRespawnCell(int level, int spawnIndex, int16_t& x, int16_t& y) const;
    bool GetRandomSpawnPosition(int spot, int square, int map, int16_t& x, int16_t& y) const;
    // The kill experience on maps 9 and 32, and the kill score.
    uint32_t gObjMonsterExpSingle(OBJECT_DATA* player, OBJECT_DATA* monster, int damage, int maxLife, int& zen);
    void gObjExpParty(OBJECT_DATA* killer, OBJECT_DATA* monster, int damage, int damageFlag);
    void AddKillScore(OBJECT_DATA* monster);

    void SetMonsters();
    void DeleteSquareMonsters();
    void ClearScores();
    void CalcScores();
    void StartPlay();
    // KS BD 01: the user's score to the storage service.
    void SendScore(const OBJECT_DATA& user) const;

    void ProcState_Closed();
    void ProcState_Open();
    void ProcState_Playing();

private:
    // Entering a state with that many minutes: the countdown restarts.
    void Arm(int32_t minutes);
    // The countdown step: true once the state's time is over. perMinute runs at each whole minute while more than
    // one is left; countdown once, in the last 30 seconds.
    template <class PerMinute, class Countdown>
    bool Count(PerMinute perMinute, Countdown countdown);
};

extern CDevilSquare g_DevilSquare;

// A player's share of a kill's experience in a devil square: the square's own, with its own log line.
std::optional<uint32_t> DevilSquareKillExpShare(OBJECT_DATA& player, OBJECT_DATA& monster, int damage, int maxLife,
                                                int& zen);

// A party's kill in a devil square is shared by the square's own rule (a user killer's party only).
std::optional<EventSaysYes> DevilSquarePartyKillExpShare(OBJECT_DATA& killer, OBJECT_DATA& monster, int damage,
                                                         int damageFlag);

// A player's kill of a monster in a devil square, after its experience: the kill's score.
void DevilSquareOnMonsterDies(Death& death);

// A dead monster of the squares' maps is the square's to bring back; a dead user leaves for the town with his score.
std::optional<DueBackClaim> DevilSquareOnDueBack(OBJECT_DATA& obj, int index);
std::optional<DueBackClaim> DevilSquareOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

// The death-penalty exemption: nothing is lost in a devil square.
std::optional<PenaltySpared> DevilSquareSparesDeath(OBJECT_DATA& victim, OBJECT_DATA& killer);
