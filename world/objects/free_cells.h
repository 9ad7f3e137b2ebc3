#pragma once
// A random free cell of a box on a map, for whatever places or brings back a monster there.
#include <cstdint>

// A random cell inside the box (x2, y2 excluded) that is neither safe zone, wall nor void, 100 tries; false,
// outputs untouched, when none was found, the map is not valid or the box is empty.
bool GetRandomFreePositionInBox(int map, int x1, int y1, int x2, int y2, int16_t& x, int16_t& y);
