#pragma once
// Push-back of an object by an attacker: one cell, or a number of cells straight away from him.

#include <cstdint>

struct OBJECT_DATA;

// 1 when the object was moved one cell (as a rule the way the attacker faces).
int gObjPushBack(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker);
// 1 when the object was (re)placed after a walk of up to `cells` cells away from the attacker that turns
// back at obstacles; 0 when it was refused.
int gObjPushBackDistance(OBJECT_DATA* lpObj, OBJECT_DATA* lpAttacker, int cells);
// The direction 0-7 whose step has the signs of the difference; (0, 0) gives 0.
uint8_t GetDirectionFromDelta(int dx, int dy);
// The opposite direction.
int OppositeDirection(int direction);
