#pragma once
// Small writers of the client messages' multi-byte fields and the buff-slot test the handlers share.
#include "world/data/object_data.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

inline void PutBE16(uint8_t* at, int value)
{
    at[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    at[1] = static_cast<uint8_t>(value & 0xFF);
}

inline void PutLE16(uint8_t* at, int value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline void PutLE32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof(value));
}

inline void PutBE32(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

inline int GetBE16(const uint8_t* at)
{
    return (at[0] << 8) | at[1];
}

inline int GetLE16(const uint8_t* at)
{
    return at[0] | (at[1] << 8);
}

inline uint32_t GetLE32(const uint8_t* at)
{
    uint32_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// An object index, high byte first, with bit 7 of the high byte carrying a flag.
inline void PutIndexWithFlag(uint8_t* at, int index, bool flag)
{
    PutBE16(at, index & 0x7FFF);
    if (flag)
        at[0] |= 0x80;
}

// True when any of the 32 buff slots holds one of the buff numbers.
inline bool HasBuffInSlots(const OBJECT_DATA& obj, std::initializer_list<int> buffs)
{
    for (const BuffSlot& slot : obj.Buffs)
        for (int buff : buffs)
            if (slot.BuffIndex != 0 && slot.BuffIndex == buff)
                return true;
    return false;
}
