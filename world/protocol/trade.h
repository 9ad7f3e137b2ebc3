#pragma once
// Trade between two players (heads 36, 37, 3A, 3C, 3D).
#include <cstdint>

void CGTradeRequestSend(const uint8_t* packet, int length, int index);
void CGTradeResponseRecv(const uint8_t* packet, int length, int index);
void CGTradeMoneyRecv(const uint8_t* packet, int length, int index);
void CGTradeOkButtonRecv(const uint8_t* packet, int length, int index);
void CGTradeCancelButtonRecv(const uint8_t* packet, int length, int index);
// C1 10 39 to the partner: an item the player put into the trade box (slot, 12-byte item).
void GCTradeOtherItemAddSend(int partner, int slot, const uint8_t* item);
