#pragma once
// The storage service's answer E4 03 that hands a character one of its stored buffs back (32 bytes).
#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> PeriodBuffAnswer(int index, const char* name, int buff, int64_t expiry, int type1,
                                             int type2)
{
    std::vector<uint8_t> f(32, 0);
    f[0] = 0xC1;
    f[1] = 32;
    f[2] = 0xE4;
    f[3] = 0x03;
    f[4] = static_cast<uint8_t>(index);
    f[5] = static_cast<uint8_t>(index >> 8);
    std::memcpy(f.data() + 6, name, std::strlen(name));
    f[17] = 1;
    f[18] = static_cast<uint8_t>(buff);
    f[19] = static_cast<uint8_t>(buff >> 8);
    f[20] = static_cast<uint8_t>(type1);
    f[21] = static_cast<uint8_t>(type2);
    std::memcpy(f.data() + 24, &expiry, 8);
    return f;
}
