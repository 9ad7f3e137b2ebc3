#pragma once
// One of the 32 active buffs of an object.
#include <cstdint>

constexpr int MAX_BUFF_SLOT = 32;

// TODO(build): the remaining fields of a buff slot come with the skills subsystem.
struct BuffSlot
{
    int32_t BuffNumber = 0; // 0 free
};
