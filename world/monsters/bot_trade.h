#pragma once
// What the trade asks of the server-run bot characters.

// The bot kind of the object: 0 a buffer bot (or no bot), 2 a crafting bot.
int GetBotType(int index);
// A buffer bot buffs the user after its level and reset rules.
void BotBuffUser(int botIndex, int userIndex);
// The crafting bot's trade window with the user, and its completion when the user presses OK.
void BotCraftTradeOpen(int userIndex, int botIndex);
void BotCraftTradeOk(int pressed, int userIndex, int botIndex);
// The crafting bot's check of what the user put into the trade.
void BotCraftExchange(int userIndex, int value);
