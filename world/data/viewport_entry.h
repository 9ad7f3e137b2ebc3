#pragma once
// One entry of an object's two viewport lists.
#include <cstdint>

constexpr int MAX_VIEWPORT = 75;
constexpr int MAX_VIEWPORT_MONSTER = 20; // 75 on the castle-siege world

struct VIEWPORT_ENTRY
{
    uint8_t state = 0;  // 0 free, 1 new, 2 known, 3 to destroy
    int16_t index = -1; // object index, or map-item slot for kind 5; -1 free
    uint8_t type = 0;   // 1 user, 2 monster, 3 NPC, 5 map item
};
