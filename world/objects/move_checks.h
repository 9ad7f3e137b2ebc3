#pragma once
// The checks and short moves that the client's move and teleport handlers ask of an object.
#include <cstdint>

struct OBJECT_DATA;

// True when the move target (TX, TY) lies within 14 cells of the occupied cell on both axes.
bool gObjIsMoveTargetNear(const OBJECT_DATA* lpObj);
// The same rule for a cell the client asks for, before anything of the object is written.
bool gObjIsCellInMoveReach(const OBJECT_DATA& obj, int x, int y);
// True when the object may start a short teleport to the cell: within 8 cells, on an open cell, from outside
// a safe zone; maps 69-72 and above 116 never.
bool gObjCanTeleportTo(int index, int x, int y);
