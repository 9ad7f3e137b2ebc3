#pragma once
// Trade between two players (heads 36, 37, 3A, 3C, 3D): the request, its answer, the zen of each side, the OK
// button and the cancel. The items go in through the item moves with the trade box as destination.
#include <cstdint>

void CGTradeRequestSend(const uint8_t* packet, int length, int index);
void CGTradeResponseRecv(const uint8_t* packet, int length, int index);
void CGTradeMoneyRecv(const uint8_t* packet, int length, int index);
void CGTradeOkButtonRecv(const uint8_t* packet, int length, int index);
void CGTradeCancelButtonRecv(const uint8_t* packet, int length, int index);
