#pragma once
// The item codes of the pentagram items and the bytes of their slots, which the item record's rules use too.
#include <cstdint>

// A slot byte: open and empty, or closed.
constexpr uint8_t PENTAGRAM_SOCKET_OPEN = 254;
constexpr uint8_t PENTAGRAM_SOCKET_CLOSED = 255;

// The codes that carry pentagram slots: category 12 indexes 200-220, and index 306-310 of any category.
inline bool IsPentagramSlotCode(int code)
{
    const int category = code / 512;
    const int index = code % 512;
    return code >= 0 && ((category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310));
}
