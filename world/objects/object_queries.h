#pragma once
// Queries over objects.
// TODO(build): the other queries come with the object queries of the world objects.
#include <cstdint>

struct OBJECT_DATA;

// distance in whole cells: the square root of dx * dx + dy * dy cut toward zero
int gObjCalDistance(const OBJECT_DATA* a, const OBJECT_DATA* b);

// 1 when the object resists the element (resistance 255 always, 0 never).
int gObjRollResistance(OBJECT_DATA* lpObj, int element);
// 1 with a cell of attribute 0 within the ranges of (x, y), after up to 30 tries; 0 when none.
int GetRandomEmptyCell(int map, int16_t& x, int16_t& y, int rangeX, int rangeY);
