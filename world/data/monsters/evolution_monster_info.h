#pragma once
// One player's run of evolving monsters, owned by the player's per-player record.
#include <cstdint>

class CEvolutionMonsterInfo
{
public:
    virtual ~CEvolutionMonsterInfo() = default;

    // A new run: both monsters deleted, no run, score and level 0.
    void Reset(int owner);
    // The slot's record reset: both monsters deleted, no run, every counter 0.
    void ResetRecord(int owner);
    // True while the slot still holds a monster of the owner's run: a slot freed since (a reload of the
    // monsters) and taken by another object is not the run's.
    static bool Holds(int index, int owner);

    int32_t EvoState = -1; // -1 no run; 0 out; 1 awakening rolled; 2 next stage due; 3 end due
    int32_t EvoScore = 0;
    int32_t EvoBestScore = 0;
    int32_t EvoDamageTotal = 0;
    int32_t EvoLevel = -1;
    int32_t EvoAwakeningIndex = -1;
    int32_t EvoMonsterIndex = -1;

private:
    void DeleteMonsters(int owner);
};
