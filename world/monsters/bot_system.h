#pragma once
// The bot characters of Character\\BotList.xml: placed with the monsters.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

// Bot elements read by the last load.
extern int32_t gBotCount;
// Empties the bot table, reads the list and places the bots.
void LoadBotList(const std::string& path);
// Destroys the per-player record of a bot object (the caller clears the pointer).
void ReleaseBotRecord(OBJECT_DATA& bot);
