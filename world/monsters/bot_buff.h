#pragma once
// The buff bots: a bot that gives its whole set of buffs for zen to a user who asks it for a trade.
#include "world/data/monsters/bot_buff_entry.h"

#include <pugixml.hpp>

#include <cstdint>

struct OBJECT_DATA;

// The Buff elements of a BuffList root into the bot object's entries, from entry 0.
void ReadBotBuffList(OBJECT_DATA& bot, const pugi::xml_node& root);
void UseBuffBot(int botId, int userIndex);
// The Duration of the object's first entry for the skill (its low 16 bits); 0 when none.
int GetBotBuffTime(int index, int skill);
