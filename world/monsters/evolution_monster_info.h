#pragma once
// The per-player evolving-monster record: its kind and the two objects it has summoned.
#include <cstdint>

// TODO(build): the evolving-monster values come with the monsters subsystem.
class CEvolutionMonsterInfo
{
public:
    int32_t Kind = 0;
    int32_t SummonIndex[2] = {-1, -1}; // -1 none
    int32_t BestScore = 0;             // the best score the storage service keeps for the player
};
