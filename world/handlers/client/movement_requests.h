#pragma once
// Walking, position set, teleports and the move window (heads D7, 10, 1C, B0, 8E 02).
#include <cstdint>

// D7: 3 start X, 4 start Y, 5 first direction (high nibble) and step count (low nibble, at most 14), 6.. the
// step directions, two a byte, high nibble first. Also called by server code with frames it builds.
void CGPathMoveRecv(const uint8_t* packet, int length, int index);
// 10: 3 X, 4 Y.
void CGPositionSetRecv(const uint8_t* packet, int length, int index);
// 1C: 4 gate number (16-bit; 0 teleport by skill), 6 X, 7 Y.
void CGTeleportRecv(const uint8_t* packet, int length, int index);
// B0: 3 target low byte, 4 target high byte, 5 X, 6 Y.
void CGTargetTeleportRecv(const uint8_t* packet, int length, int index);
// 8E 02: 4 move key (32-bit), 8 warp entry number (16-bit), 10 move kind.
void CGMoveCommandRecv(const uint8_t* packet, int length, int index);

// The move key the client must send after the stored one; the start value is 0.
uint32_t NextMoveKey(uint32_t key);
