#pragma once
// The buff bots: what a bot's buff skill lasts.

// The seconds the bot's buff of that skill lasts.
int GetBotBuffTime(int botIndex, int skill);
