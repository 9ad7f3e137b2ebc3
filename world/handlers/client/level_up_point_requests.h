#pragma once
// The spending of a level-up point on a stat.
#include <cstdint>

// F3 06 (5 bytes): one level-up point on a stat.
void CGLevelUpPointAdd(const uint8_t* packet, int length, int index);
