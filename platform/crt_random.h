#pragma once
// The C library generator with the range the game code was written for (0..32767).
#include <cstdint>

namespace platform
{
constexpr int CRT_RAND_MAX = 0x7FFF;
// One process-wide sequence, guarded: the game threads share it.
int rand();
void srand(uint32_t seed);
}
