#pragma once
// One of the 32 active buffs of an object.
#include <cstdint>

constexpr int MAX_BUFF_SLOT = 32;
constexpr int BUFF_DURATION_ENDLESS = -10; // never counts down

struct BuffSlot
{
    uint8_t BuffIndex = 0; // 0 free
    uint8_t Group = 0;     // the buff-table row's EffectType: one buff per group
    uint8_t EffectType1 = 0;
    uint8_t EffectType2 = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    uint64_t StartTick = 0; // 64-bit tick when the buff was put into the slot
    int32_t Duration = 0;   // seconds left
};
