#pragma once
// The evolving monsters (\\Events\\EvolutionMonster.xml): a player's own monster that grows stronger each time
// it is killed, through an awakening roll, until the run ends with a reward and a saved score.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct OBJECT_DATA;
class CEvolutionMonsterInfo;

constexpr int EVO_MONSTER_CLASS = 681;
constexpr int EVO_SPECIAL_CLASS = 690;
constexpr int EVO_AWAKENING_SUCCESS_CLASS = 704;
constexpr int EVO_AWAKENING_FAIL_CLASS = 705;
constexpr int EVO_SUMMON_SCROLL = 7412;  // (14,244)
constexpr uint32_t EVO_AWAKENING_WAIT_MS = 5000;

struct EvolutionLevelData
{
    int16_t Level = 0;
    float Hp = 0;
    float Damage = 0;
    float Defense = 0;
    float AtkRate = 0;
    float DefRate = 0;
    int32_t Rate = 0; // awakening chance out of 10000
};

struct EvolutionRewardRange
{
    uint16_t EvoLevelMin = 0;
    uint16_t EvoLevelMax = 0;
    uint8_t Type = 0;
};

struct EvolutionSpecialRange
{
    uint16_t EvoLevelMin = 0;
    uint16_t EvoLevelMax = 0;
    int32_t Rate = 0;
};

// Results of the summon answer C1 0C 3E 03.
enum EvoSummonResult : uint8_t
{
    EVO_SUMMONED = 0,
    EVO_ALREADY_OUT = 1,
    EVO_PARTY_HAS_ONE = 3,
    EVO_NOT_HERE = 4,
};

class CEvolutionMonsterMng
{
public:
    virtual ~CEvolutionMonsterMng() = default;

    void LoadData(const std::string& path);
    bool SummonRequest(int userIndex);
    void OnMonsterDie(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller);
    void AwakeningTick(int index);
    void TimeLimitCheck(int index);
    void OnOwnerLeave(int userIndex);
    void SendEnableState(int userIndex);
    void RequestBestScore(int userIndex);
    bool IsEvolvedMonster(int index) const;
    int GetOwnerIndex(int index) const;
    // The storage answer 3E 00: the character's best score.
    void SetBestScore(int userIndex, int32_t score);

    bool IsEnabled() const { return Enable != 0; }
    int TimeLimitMinutes() const { return TimeLimit; }

    uint8_t Loaded = 0;
    uint8_t Enable = 0;
    int32_t TimeLimit = 0;
    int32_t DropRate = 0;
    int32_t DropLevel = 0;
    uint8_t RewardType = 0;
    std::map<int, EvolutionLevelData> Levels;
    std::vector<EvolutionRewardRange> Rewards;
    std::vector<EvolutionSpecialRange> Specials;

private:
    void NextStage(int ownerIndex);
    void EndRun(int ownerIndex);
    void GiveReward(int userIndex, bool special);
    void SendSummonAnswer(int userIndex, uint8_t result, const OBJECT_DATA* monster) const;
    void SendLevel(int userIndex, int level) const;
};

// Asks the storage service for the character's best score (C1 14 3E 00).
void GDReqEvoMonMaxScore(int userIndex);
// Saves the run's score and damage total (C1 1C 3E 01).
void GDReqEvoMonScoreSave(int userIndex, int32_t score, int32_t damage);

extern CEvolutionMonsterMng g_EvoMonMng;

// A second of a monster of a run (its slot, now): the time limit of the run, the awakening once its pause ended.
void EvolutionMonsterOnSecond(OBJECT_DATA& o, int i, uint32_t now);
