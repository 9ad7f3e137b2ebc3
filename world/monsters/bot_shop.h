#pragma once
// The shop bots: a personal shop stocked from the bot's goods list, whose stock never runs out.
#include <pugixml.hpp>

#include <cstdint>
#include <optional>

constexpr int BOT_SHOP_MAX_ITEMS = 32;
constexpr size_t BOT_SHOP_TITLE_LENGTH = 36;

struct BOT_SHOP_ITEM
{
    int32_t Price = 0;
    uint16_t Code = 0;
    uint8_t Level = 0;
    uint8_t Option = 0;
    uint8_t Luck = 0;
    uint8_t Skill = 0;
    uint8_t Durability = 0; // 0: the item's full durability
    uint8_t Excellent = 0;
    uint8_t SetValue = 0;
    uint8_t Sockets[5] = {};
    uint8_t Element = 0;
    int32_t Period = 0;
    uint8_t EvolutionCat = 0;
    int32_t EvolutionIndex = 0;
};

struct BOT_DATA;

// The ShopItemList root into the bot's goods, then the shop is stocked and opened.
void ReadBotShopList(BOT_DATA& bot, const pugi::xml_node& root);
bool FillBotShop(uint16_t botId);
// The shop position 204-235 for the item, its cells marked taken in the map; none when it does not fit.
std::optional<int> FindBotShopPlace(int code, uint8_t* inventoryMap);
