#pragma once
// The teleport answer.

// C3 0B 1C (gate, map, cell, direction) to a user; gate 0 with the current place refuses a teleport.
void GCTeleportSend(int index, int gate, int map, int x, int y, int dir);
