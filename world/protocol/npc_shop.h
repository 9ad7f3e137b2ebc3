#pragma once
// NPC talk, shop purchase and sale, and item repair (heads 30, 32, 33, 34).
#include <cstdint>

void CGTalkRequestRecv(const uint8_t* packet, int length, int index);
void CGBuyRequestRecv(const uint8_t* packet, int length, int index);
void CGSellRequestRecv(const uint8_t* packet, int length, int index);
void CGItemRepairRecv(const uint8_t* packet, int length, int index);
