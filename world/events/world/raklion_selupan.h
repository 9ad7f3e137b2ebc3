#pragma once
// The Raklion boss fight against Selupan (class 459) on map 58: the boss's creation, its attack pattern by
// its remaining life, its skills at a fixed rhythm, its berserk damage, its summons and its death.
#include "world/data/world_state.h"
#include <array>
#include <cstdint>

constexpr int RAKLION_PATTERNS = 7;
constexpr int RAKLION_SKILLS = 9;
constexpr int RAKLION_MAX_SKILL_DELAY = 50000;

class CRaklionSelupan
{
public:
    // The boss's index: the last playing slot of class 459 in the monster range (the old index when none).
    int InitSelupanIndex();
    void CreateSelupan();
    void RespawnSummons();
    static void DeleteSummonMonster();
    void BerserkCancel();
    void Berserk(int level);
    // The boss's target, or the nearest one; -1 none.
    int Target();
    void SetSelupanSkillDelay(int delay);
    int GetSelupanSkillDelay() const;

    int32_t ObjIndex = -1;
    int32_t SkillDelay = 0; // ms, SelupanSkillHitDelay
    int32_t BerserkLevel = 0;
    int32_t BaseDamageMin = 0;
    int32_t BaseDamageMax = 0;
};

class CRaklionBattleOfSelupan : public RaklionBattleWorldState
{
public:
    CRaklionBattleOfSelupan();
    void ResetBattle();
    void SetState_STANDBY();
    void SetState_DIE();
    void CheckLifePattern();
    void Run();
    void UseSkill(int skill);
    void SetPatternCondition(int pattern, int value);

    std::array<int32_t, RAKLION_PATTERNS> LifeConditions{};
    uint64_t SkillDelay = 0;
    uint64_t LastSkillTick = 0;
    int32_t FirstSkillDone = 0;
    int32_t Success = 0;
    CRaklionSelupan Selupan;
    std::array<std::array<uint8_t, RAKLION_SKILLS>, RAKLION_PATTERNS> PatternSkills{};

private:
    void EnterPattern(int pattern, int life);
    void Announce();
};
