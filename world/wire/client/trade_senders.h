#pragma once
// The trade window's answer and the partner's view of the trade box.
#include <cstdint>

// C1 14 37: result (1 window open, 0 refused, 2 partner busy, 3 you are busy), partner name, level, guild.
void GCTradeResponseSend(int index, uint8_t result, const char* name, int level, int guildNumber);
// C1 10 39 to the partner: an item the player put into the trade box (slot, 12-byte item).
void GCTradeOtherItemAddSend(int partner, int slot, const uint8_t* item);
