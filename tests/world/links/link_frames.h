#pragma once
// Frames of the service links as the tests build them.
#include <cstddef>
#include <cstdint>
#include <vector>

// A frame of the kind with the head; byte 3 (C1 only) and byte 4 set, the rest zero (at least 5 bytes).
inline std::vector<uint8_t> Frame(bool c2, uint8_t head, uint8_t b3, uint8_t b4, size_t size)
{
    std::vector<uint8_t> f(size, 0);
    f[0] = c2 ? 0xC2 : 0xC1;
    if (c2)
    {
        f[1] = static_cast<uint8_t>(size >> 8);
        f[2] = static_cast<uint8_t>(size & 0xFF);
        f[3] = head;
    }
    else
    {
        f[1] = static_cast<uint8_t>(size);
        f[2] = head;
        f[3] = b3;
    }
    f[4] = b4;
    return f;
}
