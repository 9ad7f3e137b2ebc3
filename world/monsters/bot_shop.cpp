#include "world/monsters/bot_shop.h"

#include "common/log.h"
#include "platform/win_types.h"
#include "world/objects/geometry.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/monsters/bot_system.h"
#include "world/data/monsters/monster_xml.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kShopColumns = 8;
constexpr int kShopRows = 4;
constexpr uint8_t kNoSocket = 0xFF;
constexpr uint8_t kEmptySocket = 0xFE;
constexpr int kSocketItemType = 2;

enum ShopCoin : int32_t
{
    SHOP_COIN_ZEN = 0,
    SHOP_COIN_QUELLC = 1,
    SHOP_COIN_GOBLIN_POINT = 2,
    SHOP_COIN_RUUD = 3,
};

bool IsErrtelCode(int code)
{
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    return (category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310);
}

CItem BuildShopItem(const BOT_SHOP_ITEM& goods)
{
    const int code = goods.Code;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    CItem item;
    item.m_Level = goods.Level;
    item.m_ShopPrice = goods.Price;
    std::fill(std::begin(item.m_ShopJewelPrice), std::end(item.m_ShopJewelPrice), 0);
    item.m_Excellent = goods.Excellent;
    uint8_t sockets[5];
    const bool socketed = attr.Type == kSocketItemType || (attr.KindA >= 14 && attr.KindA <= 17);
    for (int i = 0; i < 5; ++i)
        sockets[i] = socketed ? goods.Sockets[i] : kNoSocket;
    uint8_t bonus = attr.Type == kSocketItemType || (attr.KindA == 12 && attr.KindB >= 63 && attr.KindB <= 66)
                        ? goods.Element
                        : kNoSocket;
    if (IsErrtelCode(code))
    {
        if (gPentagramSystem.IsPentagramItem(code))
            std::fill(std::begin(sockets), std::end(sockets), kEmptySocket);
        bonus = goods.Element;
    }
    if (attr.KindA == 12 && attr.KindB == 0)
    {
        const int evolution = goods.EvolutionCat * 512 + goods.EvolutionIndex;
        sockets[0] = static_cast<uint8_t>(evolution >> 8);
        sockets[1] = static_cast<uint8_t>(evolution & 0xFF);
    }
    item.m_Durability = static_cast<float>(
        goods.Durability != 0 ? goods.Durability : CalcItemDurability(code, goods.Level, goods.Excellent, 0, nullptr));
    item.Build(code, goods.Skill, goods.Luck, goods.Option, goods.Excellent, goods.SetValue, 0, sockets, bonus,
               static_cast<uint8_t>(goods.Period & 0xFF));
    return item;
}
} // namespace

void ReadBotShopList(BOT_DATA& bot, const pugi::xml_node& root)
{
    bot.ShopCoinType = BotXmlInt(root, "CoinType");
    bot.ShopTitle = root.attribute("ShopTitle").as_string("");
    bot.ShopItemCount = 0;
    int dropped = 0;
    ForEachElementFrom(root.child("Item"), [&](const pugi::xml_node& node) {
        if (bot.ShopItemCount >= BOT_SHOP_MAX_ITEMS)
        {
            ++dropped;
            return;
        }
        BOT_SHOP_ITEM& g = bot.ShopItems[bot.ShopItemCount++];
        g.Code = static_cast<uint16_t>(BotXmlInt(node, "ItemCat") * 512 + BotXmlInt(node, "ItemIndex"));
        g.Level = static_cast<uint8_t>(BotXmlInt(node, "Level"));
        g.Price = BotXmlInt(node, "Value");
        g.Durability = static_cast<uint8_t>(BotXmlInt(node, "Dur"));
        g.Option = static_cast<uint8_t>(BotXmlInt(node, "AddOption"));
        g.Luck = static_cast<uint8_t>(BotXmlInt(node, "Luck"));
        g.Skill = static_cast<uint8_t>(BotXmlInt(node, "Skill"));
        g.Excellent = static_cast<uint8_t>(BotXmlInt(node, "Exc"));
        g.SetValue = static_cast<uint8_t>(BotXmlInt(node, "Anc"));
        static constexpr const char* kSockets[5] = {"Sock1", "Sock2", "Sock3", "Sock4", "Sock5"};
        for (int i = 0; i < 5; ++i)
            g.Sockets[i] = static_cast<uint8_t>(BotXmlInt(node, kSockets[i]));
        g.Element = static_cast<uint8_t>(BotXmlInt(node, "Element"));
        g.Period = BotXmlInt(node, "PeriodItem");
        g.EvolutionCat = static_cast<uint8_t>(BotXmlInt(node, "PexiEvolutionCat"));
        g.EvolutionIndex = BotXmlInt(node, "PexiEvolutionIndex");
    });
    if (dropped > 0)
        gLog.LogAddColor(LOG_RED, "[BotSystem] %s: %d goods beyond the %d a shop bot holds are ignored",
                         bot.Name.c_str(), dropped, BOT_SHOP_MAX_ITEMS);
    FillBotShop(bot.Id);
}

std::optional<int> FindBotShopPlace(int code, uint8_t* inventoryMap)
{
    if (!IsValidItemCode(code) || inventoryMap == nullptr)
        return std::nullopt;
    const int width = ItemAttribute[code].Width;
    const int height = ItemAttribute[code].Height;
    // The map holds a byte per bag cell from position 12 on; the shop band starts at its row 24.
    uint8_t* band = inventoryMap + (INVENTORY_SHOP_START - INVENTORY_BAG_START);
    for (int row = 0; row < kShopRows; ++row)
        for (int column = 0; column < kShopColumns; ++column)
        {
            if (band[row * kShopColumns + column] != ITEM_GRID_FREE || column + width > kShopColumns ||
                row + height > kShopRows)
                continue;
            const uint8_t free = InventoryRectIsFree(band, column, row, width, height);
            if (free == INVENTORY_RECT_OUT_OF_COLUMNS || free == INVENTORY_RECT_OUT_OF_ROWS)
                continue;
            const int position = INVENTORY_SHOP_START + row * kShopColumns + column;
            for (int y = row; y < row + height; ++y)
                for (int x = column; x < column + width; ++x)
                    band[y * kShopColumns + x] = static_cast<uint8_t>(position);
            return position;
        }
    return std::nullopt;
}

bool FillBotShop(uint16_t botId)
{
    BOT_DATA* bot = FindBot(botId);
    if (bot == nullptr || !gObjIndexInRange(bot->ObjectIndex))
        return true;
    OBJECT_DATA& o = gObj[bot->ObjectIndex];
    if (o.pInventory == nullptr || o.pInventoryMap == nullptr)
        return true;
    for (int j = 0; j < bot->ShopItemCount; ++j)
    {
        const BOT_SHOP_ITEM& goods = bot->ShopItems[j];
        const std::optional<int> place = FindBotShopPlace(goods.Code, o.pInventoryMap);
        if (!place)
        {
            gLog.MsgBoxEx(MB_OKCANCEL, "ERROR", "Bot Shop id:[%d] OUT OF SPACE", bot->Id);
            continue;
        }
        o.pInventory[*place] = BuildShopItem(goods);
    }
    o.OffTradeZen = bot->ShopCoinType == SHOP_COIN_ZEN ? 1 : 0;
    o.OffTradeQuellC = bot->ShopCoinType == SHOP_COIN_QUELLC ? 1 : 0;
    o.OffTradeDuziriPoint = bot->ShopCoinType == SHOP_COIN_GOBLIN_POINT ? 1 : 0;
    o.OffTradeRuud = bot->ShopCoinType == SHOP_COIN_RUUD ? 1 : 0;
    o.PersonalShopOpen = 1;
    std::memset(o.PersonalShopTitle, 0, sizeof(o.PersonalShopTitle));
    std::strncpy(o.PersonalShopTitle, bot->ShopTitle.c_str(), BOT_SHOP_TITLE_LENGTH);
    return true;
}
