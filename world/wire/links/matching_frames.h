#pragma once
// Reading the extended storage service's matching answers and building the client's C2 lists from them.
#include "common/log.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline int32_t MatchingI32(const uint8_t* frame, int at)
{
    int32_t v;
    std::memcpy(&v, frame + at, sizeof v);
    return v;
}

// A C2 list of the client (head, sub): the header, then the answer's entries (stride apart, width bytes
// each) when their count is within 1..max, else none.
inline std::vector<uint8_t> MatchingClientList(uint8_t head, uint8_t sub, int header, const uint8_t* entries,
                                               int count, int max, int stride, int width)
{
    const int passed = count >= 1 && count <= max ? count : 0;
    std::vector<uint8_t> out(static_cast<size_t>(header + passed * width), 0);
    out[0] = 0xC2;
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(out.size() & 0xFF);
    out[3] = head;
    out[4] = sub;
    for (int i = 0; i < passed; ++i)
        std::memcpy(out.data() + header + i * width, entries + i * stride, static_cast<size_t>(width));
    return out;
}

// The answer holds the entries its count says; a count within range whose entries are missing is logged.
inline bool MatchingHoldsEntries(int size, int at, int count, int max, int stride, const char* handler)
{
    if (count < 1 || count > max || at + count * stride <= size)
        return true;
    gLog.LogAdd("[MATCHING] %s: %d entries do not fit a frame of %d bytes, dropped", handler, count, size);
    return false;
}
