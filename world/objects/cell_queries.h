#pragma once
// Cells near a point on which an item may lie or an object may stand, and the direction frustum of an area
// skill.
#include <cstdint>

// 1 and a cell near (x, y) whose attribute has neither the wall nor the void bit (10 tries), else 0 with the
// last cell tried in x and y.
int GetRandomDropCell(int map, uint8_t& x, uint8_t& y, int rangeX, int rangeY);
// 1 and a cell near (x, y) whose attribute is 0 (30 tries), else 0 with the last cell tried in x and y.
int GetRandomEmptyCell(int map, uint8_t& x, uint8_t& y, int rangeX, int rangeY);
// The four corners of the object's direction frustum for an angle 0-255 (a full circle).
void gObjSetDirectionFrustum(int angle, int index);
