#pragma once
// The last two names whispers went to, with their object indexes: a run of whispers to the same person
// skips the search of the user table.
#include <cstdint>

class CWhisperCash
{
public:
    CWhisperCash() = default;
    virtual ~CWhisperCash() = default;
    CWhisperCash(const CWhisperCash&) = delete;
    CWhisperCash& operator=(const CWhisperCash&) = delete;

    // The object index of the playing user with that name (at most 10 characters), or -1.
    int GetTargetIndex(const char* name);
    // Frees the entry of the name (the user left the game).
    void Remove(const char* name);
    // Frees the entries unused for more than a minute (game timer 1001).
    void Expire();
    // Empties both entries (tests).
    void Clear();

private:
    struct Entry
    {
        int32_t InUse = 0;
        char Name[11] = {};
        int32_t Index = -1;
        uint32_t LastUse = 0;
    };
    Entry entries_[2];
    int cursor_ = 0; // the entry written last
};

extern CWhisperCash gWhisperCash;
