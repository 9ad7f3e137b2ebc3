#pragma once
// Trade between two players (heads 36, 37, 3A, 3C, 3D): the request, its answer, the zen of each side, the OK
// button and the cancel. The items go in through the item moves with the trade box as destination.
#include <cstdint>

void CGTradeRequestSend(const uint8_t* packet, int length, int index);
void CGTradeResponseRecv(const uint8_t* packet, int length, int index);
void CGTradeMoneyRecv(const uint8_t* packet, int length, int index);
void CGTradeOkButtonRecv(const uint8_t* packet, int length, int index);
void CGTradeCancelButtonRecv(const uint8_t* packet, int length, int index);

// C1 14 37: result (1 window open, 0 refused, 2 partner busy, 3 you are busy), partner name, level, guild.
void GCTradeResponseSend(int index, uint8_t result, const char* name, int level, int guildNumber);
// C1 10 39 to the partner: an item the player put into the trade box (slot, 12-byte item).
void GCTradeOtherItemAddSend(int partner, int slot, const uint8_t* item);
