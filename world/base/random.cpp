#include "world/base/random.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ini_file.h"
#include "platform/local_time.h"

#include <chrono>
#include <random>

namespace
{
constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;

uint32_t Temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

// The reference recurrence over the whole block, in place.
void Regenerate(std::array<uint32_t, kN>& words)
{
    for (int k = 0; k < kN; ++k)
    {
        const uint32_t y = (words[k] & 0x80000000u) | (words[(k + 1) % kN] & 0x7FFFFFFFu);
        words[k] = words[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
    }
}

struct SharedSequence
{
    std::array<uint32_t, kN> state{};
    int32_t left = -1; // -1: never seeded
    int next = 0;
};

SharedSequence g_shared;
}

void LargeRandomSeed(uint32_t seed)
{
    uint32_t x = seed | 1u;
    g_shared.state[0] = x;
    for (int i = 1; i < kN; ++i)
    {
        x *= 69069u;
        g_shared.state[i] = x;
    }
    g_shared.left = 0;
    g_shared.next = 0;
}

uint32_t LargeRandomUnpredictableSeed()
{
    std::random_device device;
    const auto clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return device() ^ static_cast<uint32_t>(clock) ^ static_cast<uint32_t>(clock >> 32) ^
           static_cast<uint32_t>(platform::Now());
}

uint32_t LargeRandomRefill()
{
    if (g_shared.left < -1)
    {
        // A fixed built-in seed would make every drop and roll predictable.
        LargeRandomSeed(LargeRandomUnpredictableSeed());
    }
    g_shared.left = kN - 1;
    g_shared.next = 1;
    Regenerate(g_shared.state);
    return Temper(g_shared.state[0]);
}

uint32_t LargeRandomNext()
{
    if (--g_shared.left < 0)
    {
        return LargeRandomRefill();
    }
    return Temper(g_shared.state[g_shared.next++]);
}

void LoadRandomSettings(const char* iniFile)
{
    const std::string text = GetPrivateProfileString("ValdorInfo", "RandomSeed", "0", iniFile);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value > 0xFFFFFFFFull)
    {
        gLog.LogAddColor(LOG_RED, "[ValdorInfo] RandomSeed '%s' is not a number 0-4294967295; the seed is not fixed",
                         text.c_str());
        LargeRandomSeed(LargeRandomUnpredictableSeed());
        return;
    }
    if (value == 0)
    {
        LargeRandomSeed(LargeRandomUnpredictableSeed());
        return;
    }
    gLog.LogAddColor(LOG_ORANGE, "[ValdorInfo] RandomSeed %llu: the shared random sequence repeats after every start",
                     value);
    const uint32_t seed = static_cast<uint32_t>(value);
    LargeRandomSeed(seed);
    // The other generators too, or the drops and rolls would still differ between two runs.
    platform::srand(seed);
    gLargeRand.Seed(seed);
    gWRandom512.Seed(seed);
}

CLargeRand::CLargeRand()
{
    Seed(static_cast<uint32_t>(platform::Now()));
    for (int i = 0; i < 37; ++i)
    {
        Next();
    }
}

void CLargeRand::Seed(uint32_t seed)
{
    mt_[0] = seed;
    for (int i = 1; i < kWords; ++i)
    {
        mt_[i] = 1812433253u * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    mti_ = kWords;
}

uint32_t CLargeRand::Next()
{
    if (mti_ >= kWords)
    {
        Regenerate(mt_);
        mti_ = 0;
    }
    return Temper(mt_[mti_++]);
}

int32_t CLargeRand::RandomBelow(uint32_t n)
{
    if (n == 0)
    {
        n = 1;
    }
    const double r = static_cast<double>(Next()) * (1.0 / 4294967296.0) * static_cast<double>(n);
    uint32_t result = static_cast<uint32_t>(r);
    if (result >= n)
    {
        result = n - 1;
    }
    return static_cast<int32_t>(result);
}

WRandom512::WRandom512()
{
    Seed(static_cast<uint32_t>(platform::Now()));
}

void WRandom512::Seed(uint32_t seed)
{
    state_[0] = seed ^ 0xF68A9FC1u;
    for (uint32_t j = 1; j < 16; ++j)
    {
        state_[j] = 1812433253u * (state_[j - 1] ^ (state_[j - 1] >> 30)) + j;
    }
}

uint32_t WRandom512::Next()
{
    const uint32_t i = index_;
    const uint32_t a = state_[i];
    const uint32_t c = state_[(i + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    const uint32_t y = state_[(i + 9) & 15];
    state_[i] = b ^ y ^ (y >> 11);
    const uint32_t d = state_[i] ^ ((state_[i] << 5) & 0xDA442D20u);
    const uint32_t j = (i + 15) & 15;
    const uint32_t z = state_[j];
    const uint32_t w = state_[(j + 9) & 15];
    state_[j] = z ^ (z << 2) ^ b ^ (b << 18) ^ d ^ w ^ ((w & 0xFFFFF800u) << 17);
    index_ = j;
    return state_[j];
}

int32_t WRandom512::RandomRange(int32_t min, int32_t max)
{
    const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u);
    if (span <= 0)
    {
        return min;
    }
    return static_cast<int32_t>(static_cast<double>(Next()) * (1.0 / 4294967296.0) * span + min);
}

CLargeRand gLargeRand;
WRandom512 gWRandom512;
