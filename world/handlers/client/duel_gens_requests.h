#pragma once
// Duel answer and gens membership requests (AA 02, F8 01, F8 03).
#include <cstdint>

void CGDuelAnswerRecv(const uint8_t* packet, int length, int index);
void CGGensJoinRecv(const uint8_t* packet, int length, int index);
void CGGensLeaveRecv(const uint8_t* packet, int length, int index);
// The duel request (AA 01): 0 when nothing is to be answered, else the result the dispatcher sends.
int CGDuelRequestRecv(const uint8_t* packet, int length, int index);
