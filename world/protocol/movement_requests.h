#pragma once
// Walking, position set, teleports and the move window (heads 10, 1C, B0, 8E 02, D7).
#include <cstdint>

void CGPositionSetRecv(const uint8_t* packet, int length, int index);
void CGTeleportRecv(const uint8_t* packet, int length, int index);
void CGTargetTeleportRecv(const uint8_t* packet, int length, int index);
void CGMoveCommandRecv(const uint8_t* packet, int length, int index);
void CGPathMoveRecv(const uint8_t* packet, int length, int index);
