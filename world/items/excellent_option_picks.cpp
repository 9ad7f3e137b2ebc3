#include "world/items/excellent_option_picks.h"

#include "platform/crt_random.h"
#include "world/items/excellent_options.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kClassicOptions = 6;

uint8_t RandomOptionBit()
{
    return static_cast<uint8_t>(1 << (platform::rand() % kClassicOptions));
}

// Number 0 is bit 0x20, number 5 bit 0x01.
uint8_t OptionBit(int number)
{
    return static_cast<uint8_t>(1 << (kClassicOptions - 1 - number));
}

// Puts a pick into the mask or the next free option byte; true when it took a byte.
bool Take(const ExcellentOptionEntry& entry, uint8_t& mask, uint8_t (&options)[5], int byte)
{
    const int number = entry.Number & 0xFF;
    if (number < kClassicOptions)
    {
        mask = static_cast<uint8_t>(mask | OptionBit(number));
        return false;
    }
    options[byte] = static_cast<uint8_t>(number);
    return true;
}
} // namespace

uint8_t GetRandomExcellentOption()
{
    uint8_t mask = RandomOptionBit();
    if (mask == 0x02 && platform::rand() % 2 != 0)
        mask = RandomOptionBit();
    if (platform::rand() % 4 == 0)
        mask = static_cast<uint8_t>(mask | RandomOptionBit());
    return mask;
}

uint8_t gObjMonsterRandomExcellentOption(uint8_t (&options)[5], int itemKind)
{
    std::fill(std::begin(options), std::end(options), uint8_t{255});
    std::vector<const ExcellentOptionEntry*> matching;
    for (const ExcellentOptionEntry& entry : GetExcellentOptionTables().Common)
        if (entry.ItemKindA_1 == itemKind || entry.ItemKindA_2 == itemKind || entry.ItemKindA_3 == itemKind)
            matching.push_back(&entry);
    const int n = static_cast<int>(matching.size());
    if (n == 0)
        return 0;
    uint8_t mask = 0;
    const int first = platform::rand() % n;
    const bool firstTookByte = Take(*matching[static_cast<size_t>(first)], mask, options, 0);
    if (n == 1 || platform::rand() % 4 != 0)
        return mask;
    int second = platform::rand() % n;
    while (second == first)
        second = platform::rand() % n;
    Take(*matching[static_cast<size_t>(second)], mask, options, firstTookByte ? 1 : 0);
    return mask;
}
