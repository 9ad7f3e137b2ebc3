#pragma once
// The aggro table of an object: who is threatening it and how much; the AI picks its target from it.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int MAX_MONSTER_AI_AGRO = 100;

struct MonsterAIAgroEntry
{
    int32_t Index = -1; // object index, -1 free
    int32_t Value = -1;
};

class TMonsterAIAgro
{
public:
    TMonsterAIAgro() { Reset(); }
    virtual ~TMonsterAIAgro() = default;

    void Reset() { entries_.fill(MonsterAIAgroEntry{}); }
    const MonsterAIAgroEntry& Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    // A user who comes into sight takes the first free entry with aggro 1000; nothing when full.
    void Enter(int index);
    // Frees the first entry of the object.
    void Remove(int index);
    // The new aggro of the object's first entry, or -1 when it has none (nothing is added).
    int AddAggro(int index, int amount);
    // The playing user in reach with the highest aggro (the first of equals), or -1; entries of objects
    // that stopped playing are freed on the way.
    int GetTopUser(int monsterIndex);
    // The aggro of the object's first entry, or -1.
    int GetAggro(int index) const;

private:
    std::array<MonsterAIAgroEntry, MAX_MONSTER_AI_AGRO> entries_{};
};
