#pragma once
// Cells near a point on which an item may lie.
// TODO(build): the body comes with the cell, duel and target queries of the world objects.
#include <cstdint>

// 1 and a cell near (x, y) whose attribute has neither the wall nor the void bit (10 tries), else 0 with the
// last cell tried in x and y.
int GetRandomDropCell(int map, uint8_t& x, uint8_t& y, int rangeX, int rangeY);
