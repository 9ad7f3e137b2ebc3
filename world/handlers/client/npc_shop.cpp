#include "world/handlers/client/npc_shop.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/combat/calc_character.h"
#include "world/crafting/lucky_item_system.h"
#include "world/economy/cash_shop.h"
#include "world/economy/pexi_system.h"
#include "world/economy/restore_item.h"
#include "world/economy/shop_mng.h"
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/world/moss_merchant.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item_class.h"
#include "world/items/event_inventory.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/items/pexi_inventory.h"
#include "world/wire/item_create.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/box_item_list.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/wire/client/event_inventory_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/handlers/client/request_guards.h"
#include "world/handlers/client/warehouse_requests.h"
#include "world/wire/client/wire_bytes.h"
#include "world/handlers/client/npc_talk.h"
#include "world/quests/quest_exp_info.h"
#include "world/objects/buff_operations.h"
#include "world/skills/transform_ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
#pragma pack(push, 1)
struct PMSG_TALKREQUEST // 30
{
    PBMSG_HEAD h;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(PMSG_TALKREQUEST) == 5);

struct PMSG_BUYREQUEST // 32
{
    PBMSG_HEAD h;
    uint8_t Pos;
};
static_assert(sizeof(PMSG_BUYREQUEST) == 4);

struct PMSG_SELLREQUEST // 33
{
    PBMSG_HEAD h;
    uint8_t Pos;
};
static_assert(sizeof(PMSG_SELLREQUEST) == 4);

struct PMSG_ITEMDURREPAIR // 34
{
    PBMSG_HEAD h;
    uint8_t Position;
    uint8_t Requestor; // 1 self-repair
};
static_assert(sizeof(PMSG_ITEMDURREPAIR) == 5);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr uint32_t kKindTalk = 3;
constexpr uint32_t kKindWarehouse = 6;
constexpr uint32_t kKindChaos = 7;
constexpr int kLastBagPosition = 203;
constexpr int kTalkReach = 5;
constexpr int kClass234 = 234;
constexpr int kClass367 = 367;
constexpr int kClass450 = 450;
constexpr int kClass478 = 478;
constexpr uint8_t kTaxMix = 1;
constexpr uint8_t kTaxShop = 2;
constexpr uint8_t kNothingPlaced = 0xFF;
constexpr int kSelfRepairLevel = 50;
constexpr int kPurchaseCounterLimit = 60;
constexpr uint64_t kRepairValueCap = 400000000;
constexpr float kBrokenRepairFactor = 1.4f;
constexpr int kCompanionRepairOption = 15;

bool InCodes(int code, int category, int first, int last)
{
    return code >= ItemCode(category, first) && code <= ItemCode(category, last);
}

bool InterfaceInUse(const OBJECT_DATA& o)
{
    return (o.m_IfState.use & 3) != 0;
}

bool IsLevelledPet(int code)
{
    return code == ItemCode(13, 4) || code == ItemCode(13, 5);
}

int CheckedUser(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Type == OBJ_USER ? index : -1;
}

void LogFixedPointer(int index, int line)
{
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, line);
}

void SendTalkWindow(int index, uint8_t code, bool rates)
{
    uint8_t frame[11] = {0xC3, 0x0B, 0x30, code};
    if (rates)
        std::copy(std::begin(gConfigArdo.DQChaosSuccessRateLevel), std::end(gConfigArdo.DQChaosSuccessRateLevel),
                  frame + 4);
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendTaxRate(int index, uint8_t kind, int rate)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xB2, 0x1A, kind, static_cast<uint8_t>(rate)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendShopList(int index, const CShop& shop)
{
    std::vector<uint8_t> frame(6 + static_cast<size_t>(shop.ListLength));
    frame[0] = 0xC2;
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    frame[3] = 0x31;
    frame[4] = 0;
    frame[5] = static_cast<uint8_t>(shop.ItemCount);
    std::copy_n(shop.ListBuffer.data(), shop.ListLength, frame.begin() + 6);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void SendBuyAnswer(int index, uint8_t position, const CItem* item)
{
    uint8_t frame[16] = {0xC1, 0x10, 0x32, position};
    if (item != nullptr && position != kNothingPlaced)
        ItemInfoEncode(frame + 4, *item);
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendSellAnswer(int index, uint8_t result, uint32_t money)
{
    uint8_t frame[8] = {0xC1, 0x08, 0x33, result};
    PutLE32(frame + 4, money);
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendRepairAnswer(int index, uint32_t money)
{
    uint8_t frame[8] = {0xC1, 0x08, 0x34, 0};
    PutLE32(frame + 4, money);
    ClientPacketSend(index, frame, sizeof(frame));
}

// Rounds a price down to a multiple of 100 from 1000 up, of 10 from 100 up.
template <class T>
T RoundRepairValue(T v)
{
    if (v >= 1000)
        return v / 100 * 100;
    if (v >= 100)
        return v / 10 * 10;
    return v;
}

// The talk's reach: 5 cells in X; from 5 below to 5 above in Y, 10 below for class 367 off the siege world.
bool WithinTalkReach(const OBJECT_DATA& user, const OBJECT_DATA& npc)
{
    if (user.MapNumber != npc.MapNumber || std::abs(user.X - npc.X) > kTalkReach)
        return false;
    const int below = npc.Class == kClass367 && !rules::IsCastleSiegeServer() ? 10 : kTalkReach;
    return user.Y >= npc.Y - below && user.Y <= npc.Y + kTalkReach;
}


// ---- the talk's windows ----------------------------------------------------------------------------------

void OpenWarehouse(OBJECT_DATA& o)
{
    const int index = o.m_Index;
    const bool registered = o.lpUserData != nullptr && o.lpUserData->BattlefieldRegistered != 0;
    if (registered || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        GCNoticeSend(gLanguage.GetText(619), index, 1);
        return;
    }
    if (o.WarehouseRequested == 1)
    {
        gLog.LogAdd("[%s][%s] is Already Opening Warehouse (ReqWarehouseOpen), open warehouse failed", o.AccountID,
                    o.Name);
        return;
    }
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
        return;
    o.WarehouseRequested = 1;
    o.m_IfState.type = kKindWarehouse;
    o.m_IfState.state = 0;
    if (gObjInMapServerMove(o))
    {
        o.WarehouseRequested = 0;
        gLog.LogAdd("[CGTalkRequestRecv] MapServerMove User. Can't Open WhareHouse. return!! [%s], IP [%s] ",
                    o.AccountID, o.lpUserData->IpAddress);
        return;
    }
    o.WarehouseTick = GetTickCount();
    o.WarehouseCount = 0;
    GetWarehouseList(index, o.AccountID);
}

void OpenChaosMachine(OBJECT_DATA& o, const OBJECT_DATA& npc)
{
    const int index = o.m_Index;
    if (gConfigArdo.EnableChaosMachine != 1)
        return;
    if (o.PersonalShopOpen != 0)
    {
        gLog.LogAdd("[%s][%s] is Already Opening PShop, ChaosBox Failed", o.AccountID, o.Name);
        GCNoticeSend(gLanguage.GetText(112), index, 1);
        return;
    }
    o.m_IfState.type = kKindChaos;
    o.m_IfState.state = 0;
    o.ChaosMixRequested = 0;
    const uint8_t code = npc.Class == kClass450   ? TALK_WINDOW_CHAOS_450
                         : npc.Class == kClass478 ? TALK_WINDOW_CHAOS_478
                                                  : TALK_WINDOW_CHAOS;
    SendTalkWindow(index, code, true);
    gObjInventoryTransaction(index);
    gLog.LogAdd("[%s][%s] Open Chaos Box", o.AccountID, o.Name);
    gObjLogInventoryItems(&o, 0);
    gObjLogWarehouseItems(&o);
    SendTaxRate(index, kTaxMix, g_CastleSiegeSync.GetMixTaxRate(index));
}

void OpenShop(OBJECT_DATA& o, const SHOP_DATA& shop)
{
    const int index = o.m_Index;
    SendTalkWindow(index, TALK_WINDOW_SHOP, false);
    SendShopList(index, *shop.Shop);
    SendTaxRate(index, kTaxShop, g_CastleSiegeSync.GetShopTaxRate(index));
}

// ---- purchases ----------------------------------------------------------------------------------------------

struct ShopPrice
{
    int64_t price = 0;
    int64_t tribute = 0;
};

ShopPrice PurchasePrice(uint64_t buyPrice, int taxRate)
{
    const int64_t b = static_cast<int64_t>(buyPrice);
    const int64_t taxed = b + b * taxRate / 100;
    ShopPrice p;
    p.tribute = std::max<int64_t>(taxed * taxRate / 100, 0);
    p.price = taxed + p.tribute;
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && p.price != 0)
        p.price *= 3;
    return p;
}

void PayForPurchase(OBJECT_DATA& o, const ShopPrice& p)
{
    o.Money = static_cast<int32_t>(std::max<int64_t>(o.Money - p.price, 0));
    g_CastleSiegeSync.AddTributeMoney(static_cast<int32_t>(p.tribute));
    GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
}

bool IsStackPotion(int code)
{
    return InCodes(code, 14, 0, 8) || InCodes(code, 14, 35, 40);
}

bool IsCompanionGood(int code)
{
    return code == ItemCode(16, 239) || g_PexiSystem.IsPexiSpecialItem(code) || g_PexiSystem.IsPexiItemCode(code);
}

bool IsEventGood(int code)
{
    return code == ItemCode(13, 210) || InCodes(code, 13, 220, 222) || code == ItemCode(14, 215) ||
           code == ItemCode(14, 216) || code == ItemCode(12, 32);
}

void LogShopBuy(const OBJECT_DATA& o, const SHOP_DATA& shop, const CItem& item, int taxRate, int64_t price)
{
    gLog.LogAdd("[%s][%s] Shop buy [MAP:%d][X:%d][Y:%d] [%d][%d][%d] [%s] LEV:%d, DUR:%d, OP:[%d][%d][%d]", o.AccountID,
                o.Name, shop.MapNumber, shop.PosX, shop.PosY, static_cast<int>(item.m_BuyPrice), taxRate,
                static_cast<int>(static_cast<int64_t>(item.m_BuyPrice) + price), ItemAttribute[item.m_Code].Name,
                item.m_Level, static_cast<int>(item.m_Durability), item.m_SkillFlag, item.m_LuckFlag,
                item.m_OptionLevel);
}

void BuySerialItem(OBJECT_DATA& o, const SHOP_DATA& shop, const CItem& item, int taxRate, const ShopPrice& p)
{
    const int index = o.m_Index;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (attr.Loaded == 0 || !gObjInventoryHasRoom(index, attr.Height, attr.Width))
    {
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    PayForPurchase(o, p);
    const uint16_t destination = attr.KindA == 12   ? ITEM_CREATE_PEXI_INVENTORY
                                 : attr.KindA == 11 ? ITEM_CREATE_EVENT_INVENTORY
                                                    : ITEM_CREATE_NPC_SHOP;
    const bool full = destination == ITEM_CREATE_NPC_SHOP;
    const auto byte = [](int value) { return static_cast<uint8_t>(value); };
    ItemCreate(index, destination, 0, 0, item.m_Code, byte(item.m_Level),
               byte(static_cast<int>(item.m_Durability)), full ? item.m_SkillFlag : byte(0),
               full ? item.m_LuckFlag : byte(0), full ? item.m_OptionLevel : byte(0), static_cast<int16_t>(index),
               full ? item.m_Excellent : byte(0), item.m_SetOption, 0, full ? item.m_Socket : nullptr,
               full ? item.m_SocketBonus : byte(0));
    gLog.LogAdd("[%s][%s] Request to Shop buy (Serial Item) [MAP:%d][X:%d][Y:%d] [%d][%d][%d] [%s] LEV:%d, DUR:%d, "
                "OP:[%d][%d][%d]",
                o.AccountID, o.Name, shop.MapNumber, shop.PosX, shop.PosY, static_cast<int>(item.m_BuyPrice), taxRate,
                static_cast<int>(static_cast<int64_t>(item.m_BuyPrice) + p.price), attr.Name, item.m_Level,
                static_cast<int>(item.m_Durability), item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel);
    SendBuyAnswer(index, kNothingPlaced, nullptr);
}

// ---- sales ---------------------------------------------------------------------------------------------------

bool FullOptionSaleRefused(int index, const CItem& item)
{
    if (gConfigread.CanSellToShopFullExcItem != 0)
        return false;
    const int kind = GetItemKindA(item.m_Code);
    const char* text = nullptr;
    if ((kind == 14 || kind == 16) && item.m_Excellent == 39 && item.m_Socket[1] != 0xFF && item.m_Socket[2] != 0xFF)
        text = "Weapon`s Mastery F.O not allowed sell in Shop";
    else if ((kind == 15 || kind == 17) && item.m_Excellent == 6 && item.m_Socket[1] != 0xFF &&
             item.m_Socket[2] != 0xFF && item.m_Socket[3] != 0xFF && item.m_Socket[4] != 0xFF)
        text = "Set`s Mastery F.O not allowed sell in Shop";
    else if (kind != 14 && kind != 16 && kind != 15 && kind != 17 && item.m_Excellent >= 63)
        text = "Item`s F.O not allowed sell in Shop";
    if (text == nullptr)
        return false;
    gObjSendFormattedNotice(index, "%s", text);
    return true;
}

// The special-item rules; true when the sale is refused. An expired pet cape is marked again first.
bool SpecialItemSaleRefused(OBJECT_DATA& o, CItem& item)
{
    if (gConfigread.EnableSellAllItems != 0)
        return false;
    const int code = item.m_Code;
    if (code == ItemCode(14, 11))
        return true;
    if (item.m_QuestItem == 1 && !g_QuestExpInfo.CheckQuestItemInfo(code, 8))
        return true;
    if ((code == ItemCode(13, 20) && (item.m_Level == 1 || item.m_Level == 2)) ||
        (code == ItemCode(12, 26) && item.m_Level >= 1 && item.m_Level <= 5))
        return true;
    if (gJewelOfHarmonySystem.HasHarmonyOption(item))
    {
        GCNoticeSend(gLanguage.GetText(267), o.m_Index, 1);
        return true;
    }
    const bool period = (item.m_Period & 1) != 0;
    const bool expired = (item.m_Period & 2) != 0;
    if (period && !expired)
        return true;
    if ((code == ItemCode(12, 266) || code == ItemCode(12, 267)) && expired)
    {
        item.m_Period |= 2;
        item.m_Durability = 0;
        gPeriodItemEx.ForceRemoveItem(&o, code, item.m_Serial);
    }
    return false;
}

bool EntersBuyBack(const CItem& item)
{
    if ((item.m_Period & 1) != 0)
        return false;
    const int category = ItemCategory(item.m_Code);
    if (category <= 11)
        return item.m_Level > 6 || (item.m_Excellent & 0x3F) != 0 || item.m_SetOption != 0;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    return (item.m_Code == ItemCode(13, 20) && item.m_Level > 0) || attr.Dump == 0 || attr.Loaded == 0;
}

void LogSale(const OBJECT_DATA& o, const SHOP_DATA& shop, const CItem& item, uint64_t price)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    const bool socketItem = ItemAttribute[item.m_Code].Type == ITEM_TYPE_SOCKET;
    const int harmonyType = item.m_Socket[3] == 0xFF || socketItem ? item.m_Harmony >> 4 : item.m_Socket[3];
    gLog.LogAdd("[%s][%s] Shop [MAP:%d][X:%d][Y:%d] Item Sell Money:%d %s:%d/%d/%d/%d/%lld Dur:%d "
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] E:[%d]",
                o.AccountID, o.Name, shop.MapNumber, shop.PosX, shop.PosY, static_cast<int>(price),
                ItemAttribute[item.m_Code].Name, item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                static_cast<long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex[0], ex[1], ex[2], ex[3],
                ex[4], ex[5], ex[6], item.m_SetOption, (item.m_Option380 & 0x80) != 0 ? 1 : 0, harmonyType,
                item.m_Harmony & 0x0F, item.m_SocketBonus);
}

// ---- repairs -----------------------------------------------------------------------------------------------

// The filter of both repair requests.
bool MayBeRepaired(const CItem& item)
{
    if (!item.IsItem() || CCashShop::IsCashItem(item.m_Code) || CCashShop::IsNoRepairCashItem(item.m_Code) ||
        (item.m_Period & 1) != 0 || g_LuckyItemSystem.IsLuckyEquipment(item.m_Code))
        return false;
    if (item.m_Code == ItemCode(13, 20) && item.m_Level >= 0 && item.m_Level <= 2)
        return false;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    return attr.Loaded != 0 && attr.Repair != 0;
}

bool NeverRepaired(const CItem& item)
{
    const int code = item.m_Code;
    return code >= ItemCode(14, 0) || InCodes(code, 13, 0, 3) || code == ItemCode(13, 10) || code == ItemCode(4, 7) ||
           code == ItemCode(4, 15) || InCodes(code, 13, 38, 42) || code == ItemCode(13, 145) ||
           code == ItemCode(13, 147) || (item.m_Period & 1) != 0;
}
} // namespace

// ---- talk -------------------------------------------------------------------------------------------------

void CGTalkRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TALKREQUEST>(packet, length, index, "CGTalkRequestRecv");
    if (request == nullptr || !PacketCheckTime(index))
        return;
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER || gObj[index].Connected != PLAYER_PLAYING ||
        gObj[index].CloseCount > 0)
    {
        const bool inTable = gObjIndexInRange(index);
        gLog.LogAdd("[ANTI-HACK][NPC Talk] Couldn't talk.. (%s)(%s)", inTable ? gObj[index].AccountID : "",
                    inTable ? gObj[index].Name : "");
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.CloseType != 255)
        return;
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(822));
        return;
    }
    if (InterfaceInUse(o))
        return;
    const int npcIndex = request->NumberH * 256 + request->NumberL;
    if (npcIndex >= ObjectTableCount())
        return;
    OBJECT_DATA& npc = gObj[npcIndex];
    if (!WithinTalkReach(o, npc))
        return;
    if (npc.Type == OBJ_NPC && NpcTalk(&npc, &o) == 1)
    {
        SendTaxRate(index, kTaxMix, g_CastleSiegeSync.GetMixTaxRate(index));
        return;
    }
    LogFixedPointer(index, 6402);
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[%s][%s] CGTalkRequestRecv() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    if (npc.Class == kClass234)
    {
        SendTalkWindow(index, TALK_WINDOW_CLASS_234, false);
        return;
    }
    const SHOP_DATA* shop = nullptr;
    if (npc.Type == OBJ_NPC)
    {
        if (npc.SpecialKind == 0)
            return;
        if (npc.SpecialKind == 1)
        {
            shop = g_ShopMng.GetShopForNpc(&o, &npc);
            if (shop == nullptr)
                return;
        }
    }
    if (gConfigread.EventWindowCode6 != 0 && platform::rand() % 6 == 0)
        GCChatTargetSend(npcIndex, gLanguage.GetText(55), index);
    o.TargetNpcNumber = static_cast<int16_t>(npcIndex);
    o.ShopBuyCount = 0;
    o.m_IfState.use = 1;
    o.m_IfState.type = kKindTalk;
    switch (npc.SpecialKind)
    {
    case 2:
        OpenWarehouse(o);
        break;
    case 3:
        OpenChaosMachine(o, npc);
        break;
    case 1:
        if (shop != nullptr)
            OpenShop(o, *shop);
        break;
    case 0:
        SendTalkWindow(index, TALK_WINDOW_SHOP, false);
        break;
    default:
        break;
    }
}

// ---- purchase ----------------------------------------------------------------------------------------------

void CGBuyRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_BUYREQUEST>(packet, length, index, "CGBuyRequestRecv");
    if (request == nullptr || CheckedUser(index) < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    if (TalksToMossMerchant(o))
    {
        g_MossMerchant.BuyGambleItem(index, request->Pos);
        return;
    }
    if (!PacketCheckTime(index) || o.CloseType != 255 || o.TargetNpcNumber == -1 ||
        !gObjIndexInRange(o.TargetNpcNumber))
    {
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    const SHOP_DATA* shop = g_ShopMng.GetShopForNpc(&o, &gObj[o.TargetNpcNumber]);
    if (shop == nullptr)
    {
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    LogFixedPointer(index, 6674);
    if ((InterfaceInUse(o) && o.m_IfState.type != kKindTalk) || request->Pos >= SHOP_POSITIONS)
    {
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    // The counter is set by the talk; above its limit the window is closed. Only the first purchase sets it.
    if (o.ShopBuyCount > kPurchaseCounterLimit)
    {
        o.TargetNpcNumber = -1;
        if (o.m_IfState.type == kKindTalk)
            o.m_IfState.use = 0;
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    if (o.ShopBuyCount == 0)
        o.ShopBuyCount = 1;
    const CItem& good = shop->Shop->Items[request->Pos];
    if (!good.IsItem())
    {
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    const int taxRate = g_CastleSiegeSync.GetShopTaxRate(index);
    const ShopPrice p = PurchasePrice(good.m_BuyPrice, taxRate);
    if (o.Money < p.price)
    {
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    const int code = good.m_Code;
    if (IsStackPotion(code))
    {
        const int count = std::max(static_cast<int>(good.m_Durability), 1);
        if (gObjShopItemStackAdd(index, code, count, good.m_Level) == 1)
        {
            PayForPurchase(o, p);
            SendBuyAnswer(index, kNothingPlaced, nullptr);
            return;
        }
    }
    if (IsCompanionGood(code) || IsEventGood(code))
    {
        const bool companion = IsCompanionGood(code);
        const int placed = companion ? gObjPexiInventoryInsertItem(index, good, 0)
                                     : gObjEventInventoryInsertItem(index, good, ItemAttribute[code].Width,
                                                                    ItemAttribute[code].Height);
        if (placed == GRID_NO_PLACE)
        {
            SendBuyAnswer(index, kNothingPlaced, nullptr);
            return;
        }
        PayForPurchase(o, p);
        LogShopBuy(o, *shop, good, taxRate, p.price);
        if (companion)
            GCPexiInventoryItemOneSend(index, placed);
        else
            GCEventInventoryItemOneSend(index, placed);
        SendBuyAnswer(index, kNothingPlaced, nullptr);
        return;
    }
    if (good.m_SerialFlag == 0)
    {
        const int placed = gObjInventoryInsertShopItem(index, good);
        if (placed == GRID_NO_PLACE)
        {
            SendBuyAnswer(index, kNothingPlaced, nullptr);
            return;
        }
        SendBuyAnswer(index, static_cast<uint8_t>(placed), &o.pInventory[placed]);
        PayForPurchase(o, p);
        return;
    }
    BuySerialItem(o, *shop, good, taxRate, p);
}

// ---- sale --------------------------------------------------------------------------------------------------

void CGSellRequestRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_SELLREQUEST>(packet, length, index, "CGSellRequestRecv");
    if (request == nullptr || CheckedUser(index) < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.CloseType != 255 || (InterfaceInUse(o) && o.m_IfState.type != kKindTalk) || !PacketCheckTime(index))
    {
        SendSellAnswer(index, 0, 0);
        return;
    }
    LogFixedPointer(index, 6965);
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[%s][%s] CGSellRequestRecv() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const SHOP_DATA* shop = o.TargetNpcNumber != -1 && gObjIndexInRange(o.TargetNpcNumber)
                                ? g_ShopMng.GetShopForNpc(&o, &gObj[o.TargetNpcNumber])
                                : nullptr;
    if (shop == nullptr || (o.PenaltyMask & (4 | 8)) != 0)
    {
        SendSellAnswer(index, 0, 0);
        return;
    }
    const int position = request->Pos;
    if (position > kLastBagPosition && position != INVENTORY_EXTRA_EQUIPMENT)
    {
        SendSellAnswer(index, 0, 0);
        gLog.LogAdd("Item location value exceeds: %d", position);
        return;
    }
    CItem& item = o.pInventory[position];
    if (!item.IsItem())
    {
        SendSellAnswer(index, 0, 0);
        return;
    }
    if (IsSerialZeroItemBlocked(item) != 0)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(259));
        SendSellAnswer(index, 0, 0);
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [Sell Item] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                    ItemAttribute[item.m_Code].Name, position);
        return;
    }
    if (FullOptionSaleRefused(index, item) || SpecialItemSaleRefused(o, item))
    {
        SendSellAnswer(index, 0, 0);
        return;
    }
    if (item.m_Code == ItemCode(14, 12) && item.m_Level == 1)
    {
        gObjInventoryMapUpdate(index, position, 0xFF);
        item = CItem();
        SendSellAnswer(index, 1, static_cast<uint32_t>(o.Money));
        return;
    }
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if ((IsLockableCharmItem(item.m_Code) && item.m_Durability == 254.0f) ||
        ((InCodes(item.m_Code, 13, 2, 4) || item.m_Code == ItemCode(13, 37)) && item.m_Harmony == 1) ||
        attr.Loaded == 0 || attr.SellToNPC == 0)
    {
        SendSellAnswer(index, 0, 0);
        return;
    }
    if (IsLevelledPet(item.m_Code))
        item.FinishPrice();
    else
        item.ComputePrice();
    const uint64_t price = item.m_SellPrice;
    // A price beyond 32 bits can never fit the zen cap: it is refused by the same test.
    if (gObjCheckMoneyCapacity(index, static_cast<int32_t>(std::min<uint64_t>(price, INT32_MAX))) == 0)
    {
        SendSellAnswer(index, 0, 0);
        return;
    }
    o.Money += static_cast<int32_t>(price);
    LogSale(o, *shop, item, price);
    if (gPentagramSystem.IsPentagramItem(item))
        gPentagramSystem.DeletePentagramItemJewels(index, item);
    if (EntersBuyBack(item))
    {
        int pentagram = 0;
        g_RestoreSoldItem.RegisterSoldItem(index, position, static_cast<uint32_t>(price), pentagram);
    }
    const int code = item.m_Code;
    gObjInventoryDeleteItem(index, position);
    if ((code == ItemCode(13, 169) || code == ItemCode(13, 170)) && (position == 10 || position == 11))
        GCAppearanceChangeSend(index);
    if (position == 10 || position == 11)
        gObjCheckTransformRing(index);
    gObjMakeAppearance(index);
    SendSellAnswer(index, 1, static_cast<uint32_t>(o.Money));
}

// ---- repair ------------------------------------------------------------------------------------------------

int GetItemRepairPrice(const CItem& item, int selfRepair)
{
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return 1;
    if (item.m_Code == ItemCode(13, 10))
        return 0;
    if (!item.IsItem())
        return -1;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (attr.Durability == 0 && attr.MagicDurability == 0)
        return -1;
    if (item.m_Durability == item.m_MaxDurability)
        return 0;
    // Without a maximum the worn share has no meaning: such an item is not repairable.
    if (item.m_MaxDurability <= 0)
        return -1;
    uint64_t v = IsLevelledPet(item.m_Code) ? item.m_BuyPrice : item.m_BuyPrice / 3;
    v = RoundRepairValue(std::min(v, kRepairValueCap));
    const float root = std::sqrt(static_cast<float>(v));
    float p = 3.0f * root * std::sqrt(root) * (1.0f - item.m_Durability / item.m_MaxDurability) + 1.0f;
    if (item.m_Durability <= 0)
        p *= IsLevelledPet(item.m_Code) ? 2.0f : kBrokenRepairFactor;
    if (selfRepair != 0)
        p += p * 0.05f;
    return RoundRepairValue(static_cast<int>(p));
}

void RepairInventoryItem(OBJECT_DATA* lpObj, CItem& item, int position, int selfRepair)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const int index = o.m_Index;
    if (NeverRepaired(item))
    {
        SendRepairAnswer(index, 0);
        return;
    }
    int64_t price = GetItemRepairPrice(item, selfRepair);
    if (price <= 0)
    {
        SendRepairAnswer(index, 0);
        return;
    }
    int percent = 0;
    if (g_PexiSystem.CheckAttackOption(&o, kCompanionRepairOption, percent))
        price += price * percent / 100;
    if (o.Money - price < 1)
    {
        SendRepairAnswer(index, 0);
        return;
    }
    o.Money -= static_cast<int32_t>(price);
    item.m_Durability = std::floor(item.m_MaxDurability);
    const float durability = item.m_Durability;
    item.Build(item.m_Code, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent, item.m_SetOption,
               item.m_Option380, item.m_Socket, item.m_SocketBonus, 0);
    item.m_Durability = durability;
    if (IsLevelledPet(item.m_Code))
        item.FinishPrice();
    GCItemDurabilityChangeSend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(item.m_Durability), 0);
    SendRepairAnswer(index, static_cast<uint32_t>(o.Money));
}

void CGItemRepairRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_ITEMDURREPAIR>(packet, length, index, "CGItemRepairRecv");
    if (request == nullptr || CheckedUser(index) < 0)
        return;
    OBJECT_DATA& o = gObj[index];
    const int self = request->Requestor == 1 ? 1 : 0;
    if (o.CloseType != 255 || !PacketCheckTime(index) || (self == 1 && o.Level < kSelfRepairLevel))
    {
        SendRepairAnswer(index, 0);
        return;
    }
    if (request->Position == 0xFF)
    {
        for (int position = 0; position <= kLastBagPosition; ++position)
        {
            CItem& item = o.pInventory[position];
            if (!MayBeRepaired(item) || item.m_Code == ItemCode(13, 268) ||
                (item.m_Code == ItemCode(12, 26) && item.m_Level >= 1 && item.m_Level <= 5))
                continue;
            RepairInventoryItem(&o, item, position, self);
        }
        gObjCalCharacter.Recalculate(index);
        return;
    }
    if (request->Position > kLastBagPosition)
        return;
    CItem& item = o.pInventory[request->Position];
    if (MayBeRepaired(item))
        RepairInventoryItem(&o, item, request->Position, self);
    gObjCalCharacter.Recalculate(index);
}

// ---- warehouse list ----------------------------------------------------------------------------------------

void GCWarehouseListSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->pWarehouse == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (o.m_IfState.type != kKindWarehouse || o.m_IfState.state == 1)
        return;
    GCBoxItemListSend(o.m_Index, 0, o.pWarehouse, WAREHOUSE_SIZE);
    GCWarehouseMoneyResultSend(o.m_Index, 1, o.WarehouseMoney, o.Money);
    if (o.m_IfState.type == kKindWarehouse)
    {
        o.WarehouseOpen = 1;
        o.m_IfState.state = 1;
    }
}
