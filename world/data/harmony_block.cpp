#include "world/data/harmony_block.h"

#include <cstring>

namespace attack
{
int HarmonySlot(const OBJECT_DATA& obj, int slot)
{
    // The block is 16-bit sums in slot order: two named ones, then the rest.
    const int16_t named[HARMONY_BLOCK_FIRST_FREE_SLOT] = {obj.LifeRegenBonus, obj.ManaRegenBonus};
    if (slot < 0)
        return 0;
    if (slot < HARMONY_BLOCK_FIRST_FREE_SLOT)
        return named[slot];
    const size_t at = static_cast<size_t>(slot - HARMONY_BLOCK_FIRST_FREE_SLOT) * sizeof(int16_t);
    if (at + sizeof(int16_t) > sizeof(obj.HarmonyRest))
        return 0;
    int16_t value = 0;
    std::memcpy(&value, obj.HarmonyRest + at, sizeof(value));
    return value;
}

void SetHarmonySlot(OBJECT_DATA& obj, int slot, int16_t value)
{
    if (slot < HARMONY_BLOCK_FIRST_FREE_SLOT)
        return;
    const size_t at = static_cast<size_t>(slot - HARMONY_BLOCK_FIRST_FREE_SLOT) * sizeof(int16_t);
    if (at + sizeof(int16_t) <= sizeof(obj.HarmonyRest))
        std::memcpy(obj.HarmonyRest + at, &value, sizeof(value));
}
}
