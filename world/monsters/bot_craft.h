#pragma once
// The crafting bots: a trade window in which the items a user hands over make up a recipe's product.
#include "world/data/items/item.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>

// The item fields a recipe names for its product and for each requirement.
struct BotCraftItem
{
    uint16_t Code = 0; // category x 512 + index, computed in 16 bits
    uint8_t Level = 0;
    uint8_t Luck = 0;
    uint8_t Skill = 0;
    uint8_t Opt = 0;
    uint8_t Exc = 0;
    uint8_t SetItem = 0; // kept; a requirement does not compare it
};

struct BOT_CRAFT_REQUIREMENT : BotCraftItem
{
    uint8_t ReqCount = 0;
};

struct BOT_CRAFT : BotCraftItem
{
    int32_t Id = 0;
    std::map<int32_t, BOT_CRAFT_REQUIREMENT> Requirements;
    int32_t Count = 0;
    int32_t SuccessRate = 0;
    int32_t Kinds = 0; // Requirement elements read
    int32_t Items = 0; // the sum of their reqcount
};

// A recipe's product with what travels with it; Item is empty (code -1) when no recipe matches.
struct BotCraftProduct
{
    CItem Item;
    int32_t Count = 0;
    int32_t SuccessRate = 0;
};

struct BOT_DATA;

// The Craft elements of an ItemList root into the bot's recipes.
void ReadBotCraftList(BOT_DATA& bot, const pugi::xml_node& root);
void StartBotCraftTrade(int userIndex, int botIndex);
bool BotCraftExchange(int userIndex, int botId);
BotCraftProduct FindBotCraftRecipe(int userIndex, int botId);
int CountBotTradeItems(int userIndex);
int CountBotRecipeMatches(int userIndex, const BOT_CRAFT_REQUIREMENT& requirement);
void BotCraftResult(int userIndex, int botIndex);
