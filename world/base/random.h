#pragma once
// The world server's generators: the shared sequence (a Mersenne Twister with the old 69069 seeding),
// CLargeRand (the reference Mersenne Twister) and WRandom512 (a 16-word generator). Each is one
// process-wide state with no lock of its own: callers hold the world lock.
#include <array>
#include <cstdint>

// Next number of the shared sequence.
uint32_t LargeRandomNext();
// Regenerates the shared state (seeding it first when it never was) and returns the block's first number.
uint32_t LargeRandomRefill();
// Seeds the shared sequence by the 69069 rule (the seed with its lowest bit set); the next draw
// regenerates the block.
void LargeRandomSeed(uint32_t seed);
// A seed from the random device, mixed with the clock.
uint32_t LargeRandomUnpredictableSeed();
// Reads [ValdorInfo] RandomSeed: 0 or missing seeds the shared sequence unpredictably, any other
// value is a fixed seed of every generator here and of the C library one (the same drops and rolls after
// every start, for tests and replays).
void LoadRandomSettings(const char* iniFile = ".\\Valdor.ini");

class CLargeRand
{
public:
    static constexpr int kWords = 624;

    // Seeded with the low 32 bits of the current time, then 37 numbers are thrown away.
    CLargeRand();
    virtual ~CLargeRand() = default;

    void Seed(uint32_t seed);
    uint32_t Next();
    // 0..n-1; n of 0 reads as 1.
    int32_t RandomBelow(uint32_t n);

private:
    std::array<uint32_t, kWords> mt_{};
    int32_t mti_ = 0;
};

class WRandom512
{
public:
    // Seeded with the low 32 bits of the current time.
    WRandom512();
    virtual ~WRandom512() = default;

    // Leaves the word index where it is.
    void Seed(uint32_t seed);
    uint32_t Next();
    // min..max for min >= 0; min without a draw when the span is empty or wider than 2^31 - 1.
    int32_t RandomRange(int32_t min, int32_t max);

private:
    std::array<uint32_t, 16> state_{};
    uint32_t index_ = 0;
};

extern CLargeRand gLargeRand;
extern WRandom512 gWRandom512;
