#pragma once
// The aggro table of an object: who it is angry with and how much.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int MAX_MONSTER_AI_AGRO = 100;

struct MonsterAIAgroEntry
{
    int32_t Index = -1; // object index, -1 free
    int32_t Value = -1;
};

// TODO(build): the aggro increase and decrease rules come with the monster AI.
class TMonsterAIAgro
{
public:
    TMonsterAIAgro() { ResetAll(); }
    void ResetAll() { entries_.fill(MonsterAIAgroEntry{}); }
    const MonsterAIAgroEntry& Entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    // The viewport's steps: a newly seen user takes the first free entry; a user leaving sight frees his.
    bool SetAgro(int index, int value)
    {
        for (MonsterAIAgroEntry& e : entries_)
        {
            if (e.Index == -1)
            {
                e.Index = index;
                e.Value = value;
                return true;
            }
        }
        return false;
    }
    void DelAgro(int index)
    {
        for (MonsterAIAgroEntry& e : entries_)
        {
            if (e.Index == index)
            {
                e = MonsterAIAgroEntry{};
                return;
            }
        }
    }
    // adds aggro for an attacker (also the aggro credit of the support skills)
    void AddAggro(int index, int value);

private:
    std::array<MonsterAIAgroEntry, MAX_MONSTER_AI_AGRO> entries_{};
};
