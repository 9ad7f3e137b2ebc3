#pragma once
// The harmony block of an object record: 16-bit option sums in slot order, which the harmony pass writes and the
// attack reads.
#include "world/data/object_data.h"

#include <cstdint>

namespace attack
{
// One of the 16-bit option sums of the object's harmony block.
int HarmonySlot(const OBJECT_DATA& obj, int slot);
// The first slot of the harmony block past its two named sums; the harmony pass writes slots from here on.
constexpr int HARMONY_BLOCK_FIRST_FREE_SLOT = 2;
void SetHarmonySlot(OBJECT_DATA& obj, int slot, int16_t value);
}
