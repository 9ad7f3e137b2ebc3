#pragma once
// The periodic routines that drive every object between the once-a-second state pass and the packet
// handlers: the object tick (500 ms), the movement step along paths (300 ms), the continuous-skill
// upkeep of a player, the per-second user step and the check of a reported player position.
#include <cstdint>

struct OBJECT_DATA;

// Directions 0-7; the even ones are the diagonals.
constexpr uint32_t MOVE_DELAY_DEFAULT_MS = 400;
constexpr uint32_t MOVE_DELAY_OWNED_SUMMON_MS = 200;
constexpr uint32_t MOVE_DELAY_SLOW_EXTRA_MS = 300;

// Timer 1006.
void gObjTick();
// Timer 1005.
void MoveMosterProc();
// The milliseconds one step of the object's path takes now; also sets `MoveDelay`.
uint32_t gObjMoveStepTime(OBJECT_DATA& obj);

void gObjDrainSkillTick(OBJECT_DATA* lpObj);
void gObjSecondUserStep(OBJECT_DATA* lpObj);
// 1 when it moved the user through a gate, else 0.
int gObjCheckPosition(OBJECT_DATA* lpObj);
