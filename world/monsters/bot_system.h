#pragma once
// The bot characters of Character\\BotList.xml: standing characters without a client, placed with the monsters,
// each serving players by its kind (buffer, crafter, shop).
#include "world/monsters/bot_craft.h"
#include "world/monsters/bot_shop.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

struct OBJECT_DATA;

constexpr uint8_t BOT_TYPE_BUFFER = 0;
constexpr uint8_t BOT_TYPE_CRAFTER = 2;
constexpr uint8_t BOT_TYPE_SHOP = 3;
constexpr int BOT_GEAR_COUNT = 12; // one entry per equipment position 0-11
constexpr size_t BOT_MAX_NAME = 10;

struct BOT_GEAR
{
    uint16_t Code = 0; // 0: no gear given
    uint8_t Level = 0;
};

struct BOT_DATA
{
    uint16_t Id = 0xFFFF;
    uint8_t Type = 255;
    int32_t Enable = 1;
    uint8_t VipType = 0;
    uint8_t CoinType = 0;
    int32_t Money = 0;
    uint8_t Class = 0;
    uint16_t Strength = 0;
    uint16_t Dexterity = 0;
    uint16_t Vitality = 0;
    uint16_t Energy = 0;
    int32_t MaxLevel = 0;
    uint8_t MinReset = 0;
    BOT_GEAR Gear[BOT_GEAR_COUNT] = {};
    std::string Name = "Empty";
    uint8_t Map = 255;
    uint8_t PosX = 0;
    uint8_t PosY = 0;
    uint8_t Dir = 255;
    std::string File = "Empty";
    int32_t ObjectIndex = -1;
    // crafter
    std::map<int32_t, BOT_CRAFT> Crafts;
    // shop
    BOT_SHOP_ITEM ShopItems[BOT_SHOP_MAX_ITEMS] = {};
    int32_t ShopCoinType = 0;
    std::string ShopTitle;
    int32_t ShopItemCount = 0;
};

// Bot elements read by the last load, whether or not they entered the table.
extern int32_t gBotCount;
// The bot table by Id.
extern std::map<uint16_t, BOT_DATA> gBotTable;

// Empties the bot table, reads the list and places the bots.
void LoadBotList(const std::string& path);
void SetAllBots();
// The bot's object index, or -1 when none was taken.
int AddBot(BOT_DATA bot);
void MakeBotAppearance(int index, const BOT_GEAR (&gear)[BOT_GEAR_COUNT]);
void LoadBotSpecialization(int index, const std::string& path, uint8_t kind);
// The kind of the bot placed at the object index; 255 for an object that is no bot of the table.
int GetBotType(int index);
void ClearBots();
// The bot of that Id, or null.
BOT_DATA* FindBot(uint16_t id);
// Destroys the per-player record and the boxes of a bot object (the caller clears the pointer).
void ReleaseBotRecord(OBJECT_DATA& bot);

// The reading rules of the bot files: integers in decimal or "0x" hexadecimal, 0 (or the default) when missing.
inline int BotXmlInt(const pugi::xml_node& node, const char* name, int missing = 0)
{
    return node.attribute(name).as_int(missing);
}
