#include "world/monsters/bot_craft.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/items/appearance.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/monsters/bot_system.h"
#include "world/data/monsters/monster_xml.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/trade_senders.h"
#include "world/wire/item_create.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/service_link_sockets.h"

namespace
{
constexpr int kProductTradePosition = 1;
constexpr uint16_t kCompanionInventory = 224;
constexpr uint16_t kEventInventory = 226;
constexpr uint16_t kInventory = 235;
constexpr uint8_t kNoSocketBonus = 0xFF;

void ReadCraftItem(const pugi::xml_node& node, const char* category, const char* index, BotCraftItem& item)
{
    item.Code = static_cast<uint16_t>(BotXmlInt(node, category) * 512 + BotXmlInt(node, index));
    item.Level = static_cast<uint8_t>(BotXmlInt(node, "level"));
    item.Luck = static_cast<uint8_t>(BotXmlInt(node, "luck"));
    item.Skill = static_cast<uint8_t>(BotXmlInt(node, "skill"));
    item.Opt = static_cast<uint8_t>(BotXmlInt(node, "opt"));
    item.Exc = static_cast<uint8_t>(BotXmlInt(node, "exc"));
    item.SetItem = static_cast<uint8_t>(BotXmlInt(node, "SetItem"));
}

bool Matches(const CItem& item, const BOT_CRAFT_REQUIREMENT& r)
{
    return item.IsItem() && item.m_Code == r.Code && item.m_Level == r.Level && item.m_Excellent == r.Exc &&
           item.m_OptionLevel == r.Opt && item.m_LuckFlag == r.Luck && item.m_SkillFlag == r.Skill;
}

OBJECT_DATA* TradingUser(int userIndex)
{
    if (!gObjIsUserIndex(userIndex) || gObj[userIndex].pTrade == nullptr)
        return nullptr;
    return &gObj[userIndex];
}
} // namespace

void ReadBotCraftList(BOT_DATA& bot, const pugi::xml_node& root)
{
    ForEachElementFrom(root.child("Craft"), [&](const pugi::xml_node& node) {
        BOT_CRAFT craft;
        craft.Id = BotXmlInt(node, "id");
        ReadCraftItem(node, "CraftCat", "CraftId", craft);
        craft.Count = BotXmlInt(node, "Count");
        craft.SuccessRate = BotXmlInt(node, "SuccessRate");
        ForEachElementFrom(node.child("Requirement"), [&](const pugi::xml_node& need) {
            BOT_CRAFT_REQUIREMENT r;
            ReadCraftItem(need, "ItemCat", "ItemId", r);
            r.ReqCount = static_cast<uint8_t>(BotXmlInt(need, "reqcount"));
            craft.Requirements.emplace(BotXmlInt(need, "id"), r);
            ++craft.Kinds;
            craft.Items += r.ReqCount;
        });
        bot.Crafts.emplace(craft.Id, std::move(craft));
    });
}

void StartBotCraftTrade(int userIndex, int botIndex)
{
    if (!gObjIsUserIndex(userIndex) || !gObjIndexInRange(botIndex))
        return;
    OBJECT_DATA& user = gObj[userIndex];
    OBJECT_DATA& bot = gObj[botIndex];
    user.m_IfState.use = 1;
    user.m_IfState.state = 0;
    user.m_IfState.type = 1; // trade
    user.TargetNumber = static_cast<int16_t>(botIndex);
    user.TradeMoney = 0;
    user.RequestTick = GetTickCount();
    bot.TargetNumber = static_cast<int16_t>(userIndex);
    const uint8_t accept[4] = {0xC1, 0x04, 0x37, 0x01};
    gMomentBotTradeResponse.Raise(accept, sizeof(accept), botIndex);
}

int CountBotTradeItems(int userIndex)
{
    const OBJECT_DATA* user = TradingUser(userIndex);
    if (user == nullptr)
        return 0;
    int count = 0;
    for (int i = 0; i < TRADE_BOX_SIZE; ++i)
        if (user->pTrade[i].m_Code >= 0)
            ++count;
    return count;
}

int CountBotRecipeMatches(int userIndex, const BOT_CRAFT_REQUIREMENT& requirement)
{
    const OBJECT_DATA* user = TradingUser(userIndex);
    if (user == nullptr)
        return 0;
    int count = 0;
    for (int i = 0; i < TRADE_BOX_SIZE; ++i)
        if (Matches(user->pTrade[i], requirement))
            ++count;
    return count;
}

BotCraftProduct FindBotCraftRecipe(int userIndex, int botId)
{
    BotCraftProduct product;
    const BOT_DATA* bot = FindBot(static_cast<uint16_t>(botId));
    if (bot == nullptr)
        return product;
    const int held = CountBotTradeItems(userIndex);
    for (const auto& [id, craft] : bot->Crafts)
    {
        if (held != craft.Items)
            continue;
        int met = 0;
        for (int c = 0; c < craft.Kinds; ++c)
        {
            const auto need = craft.Requirements.find(c);
            if (need != craft.Requirements.end() &&
                CountBotRecipeMatches(userIndex, need->second) == need->second.ReqCount)
                ++met;
        }
        if (met != craft.Kinds)
            continue;
        // The figures are built at level 0 without excellent options; level and options are set after.
        product.Item.m_Level = 0;
        product.Item.m_Durability = static_cast<float>(CalcItemDurability(craft.Code, 0, 0, 0, nullptr));
        product.Item.Build(craft.Code, craft.Skill, craft.Luck, craft.Opt, 0, craft.SetItem, 0, nullptr,
                           kNoSocketBonus, 0);
        product.Item.m_Level = craft.Level;
        product.Item.m_Excellent = craft.Exc;
        product.Count = craft.Count;
        product.SuccessRate = craft.SuccessRate;
        break;
    }
    return product;
}

bool BotCraftExchange(int userIndex, int botId)
{
    const BotCraftProduct product = FindBotCraftRecipe(userIndex, botId);
    if (product.Item.IsItem())
    {
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, product.Item);
        GCTradeOtherItemAddSend(userIndex, kProductTradePosition, info);
    }
    else
    {
        const uint8_t removed[4] = {0xC1, 0x04, 0x38, kProductTradePosition};
        ClientPacketSend(userIndex, removed, sizeof(removed));
    }
    return true;
}

void BotCraftResult(int userIndex, int botIndex)
{
    if (!gObjIsUserIndex(userIndex) || !gObjIndexInRange(botIndex))
        return;
    OBJECT_DATA& user = gObj[userIndex];
    const BotCraftProduct product = FindBotCraftRecipe(userIndex, gObj[botIndex].BotId);
    if (product.Item.m_Code <= 0)
        return;
    const CItem& item = product.Item;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (gObjInventoryCountFreeSpots(userIndex, attr.Height, attr.Width) < product.Count)
    {
        gObjSendFormattedNotice(userIndex, "No space in inventory");
        return;
    }
    if (platform::rand() % 100 > product.SuccessRate)
    {
        gObjSendFormattedNotice(userIndex, "Combination failed! ");
        return;
    }
    // The items given are committed away before the products arrive from the storage service: without the
    // link they would be gone and nothing would come, so the trade stays open instead.
    if (!wsKestrinLink.IsUp())
    {
        gLog.LogAdd("[BotSystem] [%s][%s] Craft refused: the storage service is not connected", user.AccountID,
                    user.Name);
        return;
    }
    for (int i = 0; i < product.Count; ++i)
    {
        const uint8_t durability = static_cast<uint8_t>(item.m_Durability);
        if (attr.KindA == 12)
            ItemCreate(userIndex, kCompanionInventory, 0, 0, item.m_Code, static_cast<uint8_t>(item.m_Level), 0, 0, 0,
                       0, static_cast<int16_t>(userIndex), 0, 0, 0, nullptr, 0);
        else
            ItemCreate(userIndex, attr.KindA == 11 ? kEventInventory : kInventory, 0, 0, item.m_Code,
                       static_cast<uint8_t>(item.m_Level), durability, item.m_SkillFlag, item.m_LuckFlag,
                       item.m_OptionLevel, static_cast<int16_t>(userIndex), item.m_Excellent, item.m_SetOption, 0,
                       nullptr, 0);
    }
    gObjInventoryCommit(userIndex);
    gObjMakeAppearance(userIndex);
    GJSetCharacterInfo(&user, userIndex, 0);
    gObjLogInventoryItems(&user, 0);
    gObjLogCharInfoSave(&user);
    GDSetPetItemInfo(userIndex, 0);
    user.m_IfState.use = 0;
    user.TargetNumber = -1;
    user.TradeOk = 0;
    user.TradeMoney = 0;
    const uint8_t result[4] = {0xC1, 0x04, 0x3D, 0x01};
    ClientPacketSend(userIndex, result, sizeof(result));
}
