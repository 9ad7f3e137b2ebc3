#pragma once
// The direction codes of a walk, as the path moves and the monsters' steps use them.
#include <cstdint>

// The eight walking directions as (dx, dy).
struct WalkDirection
{
    int8_t dx;
    int8_t dy;
};
extern const WalkDirection DirectionTable[8];
