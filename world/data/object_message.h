#pragma once
// A message queued to an object, handled later on the object tick.
#include <cstdint>

constexpr int MAX_OBJECT_MESSAGE = 20;          // immediate queue of every object
constexpr int MAX_OBJECT_DELAYED_MESSAGE = 100; // delayed queue of every object

struct OBJECT_MESSAGE
{
    int32_t Code = -1;  // -1 free
    int32_t Sender = -1;
    uint64_t Due = 0;   // 64-bit tick
    int32_t SubCode = 0;
    int32_t Parameter = 0;
};
