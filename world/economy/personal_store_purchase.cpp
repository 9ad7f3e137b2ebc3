// The purchase from a personal shop: one item from the seller's shop band into the buyer's bag, the price the
// other way, in one step under the seller's shop lock. Every refusal leaves both sides as they were.
#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/critical_section.h"
#include "world/economy/personal_store.h"
#include "world/economy/personal_store_rules.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/topic_logs.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/wire/item_encoding.h"
#include "world/items/pshop_jewel_payment.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_jewel_transfer.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/wire/service_link_sockets.h"
#include "world/monsters/bot_system.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/money.h"
#include "world/objects/object_life_cycle.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/wire_bytes.h"

#include <cstring>

using namespace pshop;

namespace
{
#pragma pack(push, 1)
struct PMSG_PSHOP_BUY_REQUEST // C1 20 3F 06
{
    PBMSG_HEAD2 h;
    uint8_t SellerH;
    uint8_t SellerL;
    char SellerName[10];
    uint8_t Pos;
    uint8_t BuyKind;
    int32_t ItemCode;
    int32_t Price;
    uint16_t BlessPrice;
    uint16_t SoulPrice;
    uint16_t ChaosPrice;
};
static_assert(sizeof(PMSG_PSHOP_BUY_REQUEST) == 32);
#pragma pack(pop)

constexpr int kBotShopKind = 3;

const char* Address(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->IpAddress : "";
}

void Refill(const OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
}

int RoundedPercent(int64_t amount, int percent)
{
    return static_cast<int>((amount * percent + 50) / 100);
}

// The currency a shop is paid in; none for an ordinary shop (zen then).
enum class Currency
{
    None,
    Zen,
    QuellC,
    DuziriPoint,
    Ruud,
};

Currency ShopCurrency(const OBJECT_DATA& s)
{
    if (s.OffTradeZen != 0)
        return Currency::Zen;
    if (s.OffTradeQuellC != 0)
        return Currency::QuellC;
    if (s.OffTradeDuziriPoint != 0)
        return Currency::DuziriPoint;
    if (s.OffTradeRuud != 0)
        return Currency::Ruud;
    return Currency::None;
}

// The buyer's balance of a currency as the affordability test compares it.
uint32_t Balance(const OBJECT_DATA& o, Currency c)
{
    const USER_DATA* u = o.lpUserData;
    switch (c)
    {
    case Currency::QuellC:
        return u != nullptr ? static_cast<uint32_t>(u->QuellC) : 0;
    case Currency::DuziriPoint:
        return u != nullptr ? static_cast<uint32_t>(u->DuziriPoint) : 0;
    case Currency::Ruud:
        return u != nullptr ? static_cast<uint32_t>(u->Ruud) : 0;
    default:
        return static_cast<uint32_t>(o.Money);
    }
}

struct CurrencyRow
{
    Currency currency;
    const char* name;     // in the lack log line
    int offTradeLack;     // the notice of an offline shop
    int botLack;          // the notice of a bot shop
    int offTradePaid;     // the notice of a paid offline shop
    int botPaid;          // the notice of a paid bot shop
};

constexpr CurrencyRow kCurrencies[] = {
    {Currency::Zen, "Zen", 842, 847, 833, 851},
    {Currency::QuellC, "QuellC", 843, 848, 834, 852},
    {Currency::DuziriPoint, "DuziriPoint", 844, 849, 835, 853},
    {Currency::Ruud, "Ruud", 845, 850, 836, 854},
};

const CurrencyRow& RowOf(Currency c)
{
    for (const CurrencyRow& row : kCurrencies)
        if (row.currency == c)
            return row;
    return kCurrencies[0];
}

// The buyer pays a bot shop; a bot keeps its item and takes nothing else.
void PayBot(OBJECT_DATA& o, Currency c, int price)
{
    if (c == Currency::None)
        return;
    USER_DATA& u = *o.lpUserData;
    switch (c)
    {
    case Currency::Zen:
        o.Money -= price;
        break;
    case Currency::QuellC:
        u.QuellC -= price;
        GDReqAddCoin(o.m_Index, 0, static_cast<float>(-price));
        break;
    case Currency::DuziriPoint:
        u.DuziriPoint -= price;
        GDReqAddCoin(o.m_Index, 1, static_cast<float>(-price));
        break;
    case Currency::Ruud:
        u.Ruud -= price;
        GCRuudAmountSend(&o, u.Ruud, 0, 0);
        break;
    default:
        break;
    }
    WorldNoticeTextNumber(o.m_Index, RowOf(c).botPaid, price);
}

// The buyer pays a player's shop: zen less 1 % to the seller, coins through the storage service, Ruud at once.
void PaySeller(OBJECT_DATA& o, OBJECT_DATA& s, Currency c, int price)
{
    switch (c)
    {
    case Currency::None:
    case Currency::Zen:
        o.Money -= price;
        s.Money += price - RoundedPercent(price, 1);
        break;
    case Currency::QuellC:
        o.lpUserData->QuellC -= price;
        GDReqAddCoin(o.m_Index, 0, static_cast<float>(-price));
        GDReqAddCoin(s.m_Index, 0, static_cast<float>(price));
        break;
    case Currency::DuziriPoint:
        o.lpUserData->DuziriPoint -= price;
        GDReqAddCoin(o.m_Index, 1, static_cast<float>(-price));
        GDReqAddCoin(s.m_Index, 1, static_cast<float>(price));
        break;
    case Currency::Ruud:
        o.lpUserData->Ruud -= price;
        s.lpUserData->Ruud += price;
        GCRuudAmountSend(&o, o.lpUserData->Ruud, 0, 0);
        GCRuudAmountSend(&s, s.lpUserData->Ruud, price, 1);
        break;
    }
    if (c != Currency::None)
        WorldNoticeTextNumber(o.m_Index, RowOf(c).offTradePaid, price);
}

bool HasStock(const OBJECT_DATA& s)
{
    for (int position = INVENTORY_SHOP_START; position < INVENTORY_SHOP_END; ++position)
        if (s.pInventory[position].IsItem())
            return true;
    return false;
}

// The sale is done: the seller's viewers get his list again, or a sold-out shop closes (and an offline shop
// that was paid in no jewels leaves the world).
void AfterSale(OBJECT_DATA& s)
{
    if (HasStock(s))
    {
        s.PersonalShopStockChanged = 1;
        return;
    }
    WorldNoticeText(s.m_Index, 113);
    s.PersonalShopOpen = 0;
    std::memset(s.PersonalShopTitle, 0, sizeof(s.PersonalShopTitle));
    CPersonalStore::SendCloseResult(s.m_Index);
    if (s.OffTrade != 0 && s.OffTradeJewelDeliveries == 0)
    {
        gLog.LogAdd("[Off-Trade - PShop] [%s][%s] Sold All Items - Auto Closing PShop", s.AccountID, s.Name);
        s.OffTrade = 0;
        gObjDel(s.m_Index);
        return;
    }
    gLog.LogAdd("[PShop] [%s][%s] Sold All Items - Auto Closing PShop", s.AccountID, s.Name);
}

// Holds the seller's shop lock for the whole purchase and the sale-busy flag while it runs; the flag is
// cleared on every way out.
class SaleGuard
{
public:
    explicit SaleGuard(OBJECT_DATA& seller) : seller_(seller), lock_(seller.ObjectLock) {}
    SaleGuard(const SaleGuard&) = delete;
    SaleGuard& operator=(const SaleGuard&) = delete;
    ~SaleGuard()
    {
        if (taken_)
            seller_.PersonalShopTransaction = 0;
    }
    bool Take()
    {
        if (seller_.PersonalShopTransaction != 0)
            return false;
        seller_.PersonalShopTransaction = 1;
        taken_ = true;
        return true;
    }

private:
    OBJECT_DATA& seller_;
    CsLock lock_;
    bool taken_ = false;
};

// Gives a pentagram item's trade count back when the purchase ends before the sale.
class TradeCountGuard
{
public:
    explicit TradeCountGuard(CItem& item) : item_(item) {}
    TradeCountGuard(const TradeCountGuard&) = delete;
    TradeCountGuard& operator=(const TradeCountGuard&) = delete;
    ~TradeCountGuard()
    {
        if (lowered_ && !kept_)
            item_.m_Durability += 1.0f;
    }
    void Lower()
    {
        item_.m_Durability -= 1.0f;
        lowered_ = true;
    }
    void Keep() { kept_ = true; }

private:
    CItem& item_;
    bool lowered_ = false;
    bool kept_ = false;
};
} // namespace

void CPersonalStore::SendBuyResult(int buyer, int seller, uint8_t result, int position)
{
    uint8_t frame[20] = {0xC1, 0x14, 0x3F, 0x06, result, 0xFF, 0xFF};
    if (IsSellerIndex(seller))
        PutBE16(frame + 5, seller);
    if (position > 0 && position < INVENTORY_POSITIONS && gObj[buyer].pInventory[position].IsItem())
    {
        ItemInfoEncode(frame + 7, gObj[buyer].pInventory[position]);
        frame[19] = static_cast<uint8_t>(position);
    }
    ClientPacketSend(buyer, frame, sizeof(frame));
}

void CPersonalStore::ClearItemGridCells(int index, int position, int width, int height)
{
    if (position < INVENTORY_BAG_START)
        return;
    OBJECT_DATA& o = gObj[index];
    const int row = (position - INVENTORY_BAG_START) / 8;
    const int column = (position - INVENTORY_BAG_START) % 8;
    // Bands: the bag (rows 0-7), four expansions of 4 rows, the shop (rows 24-27).
    const int bandStart = row < 8 ? 0 : row < INVENTORY_BAND_ROWS ? 8 + (row - 8) / 4 * 4 : INVENTORY_BAND_ROWS;
    const int bandEnd = row < 8 ? 8 : bandStart + 4;
    const bool enabled = row >= INVENTORY_BAND_ROWS || row < InventoryOpenRows(o.InventoryExpansion);
    if (!enabled || row + height > bandEnd)
        return;
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
        {
            if (c >= 8 || r >= INVENTORY_GRID_ROWS)
            {
                gLog.LogAdd("error : %s %d", kSource, __LINE__);
                return;
            }
            o.pInventoryMap[r * 8 + c] = GRID_FREE;
        }
}

void CPersonalStore::BuyItemRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_PSHOP_BUY_REQUEST>(packet, length, index, "CPersonalStore::BuyItemRecv");
    if (request == nullptr || !gObjIsUserIndex(index) || MapPermission(gObj[index].MapNumber) == 0)
        return;
    OBJECT_DATA& o = gObj[index];
    const int sellerIndex = request->SellerH * 256 + request->SellerL;
    const auto unusable = [&](const char* format) {
        gLog.LogAdd(format, o.AccountID, o.Name, sellerIndex);
        SendBuyResult(index, -1, PSHOP_BUY_UNUSABLE, 0);
    };
    if (!IsSellerIndex(sellerIndex) || !Playing(gObj[sellerIndex]))
        return unusable("[PShop] [%s][%s] PShop Item Buy Request Failed : Seller did Not CONNECTED (%d)");
    OBJECT_DATA& s = gObj[sellerIndex];
    if (!IsUser(s))
        return unusable("[PShop] [%s][%s] PShop Item Buy Request Failed : Seller is Not CHARACTER (%d)");
    if (Closing(s))
        return unusable("[PShop] [%s][%s] PShop Item Buy Request Failed : Seller is Closing (%d)");
    if (Closing(o))
        return unusable("[PShop] [%s][%s] PShop Item Buy Request Failed : Buyer is Closing (%d)");
    if (RefusedByDuel(o))
        return;
    const auto refuse = [&](const char* what, uint8_t result) {
        gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy Request Failed : [%s][%s] %s", o.AccountID, o.Name, s.AccountID,
                    s.Name, what);
        SendBuyResult(index, sellerIndex, result, 0);
    };
    if (s.PersonalShopOpen == 0)
        return refuse("Did not Open PShop", PSHOP_BUY_NOT_OPEN);
    char name[11] = {};
    std::memcpy(name, request->SellerName, 10);
    if (std::strncmp(name, s.Name, 10) != 0)
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy Request Failed : Name Mismatch [%s] - [%s]", o.AccountID, o.Name,
                    name, s.Name);
        SendBuyResult(index, sellerIndex, PSHOP_BUY_NO_PRICE, 0);
        return;
    }
    if (s.CloseType != 255)
        return refuse("is Closing Connection", PSHOP_BUY_UNUSABLE);
    if (ItemsBlocked(s) || ItemsBlocked(o))
        return refuse("is in Item Block", PSHOP_BUY_BLOCKED);

    SaleGuard sale(s);
    if (!sale.Take())
        return refuse("Already Trade With Other", PSHOP_BUY_BUSY);
    const int position = request->Pos;
    if (!InShopBand(position))
    {
        SendBuyResult(index, sellerIndex, PSHOP_BUY_POSITION, 0);
        return;
    }
    CItem& item = s.pInventory[position];
    const char* itemName = item.IsItem() ? ItemAttribute[item.m_Code].Name : "";
    const bool bot = IsBotSeller(s);
    const bool serialZero = item.IsItem() && IsSerialZeroItemBlocked(item) != 0;
    // A bot's goods are stock without serials: the copy a buyer gets that needs one is made by the storage service.
    const bool madeByStorage = bot && serialZero;
    if (serialZero && !bot)
    {
        WorldNoticeText(sellerIndex, 259);
        Refill(o);
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [PShop Buy] (%s)(%s) Item(%s) Pos(%d)", s.AccountID, s.Name, itemName,
                    position);
        return;
    }
    if (item.IsItem() && gObjInventoryCheckSerialDuplicate(index, item.m_Serial) == 0)
    {
        Refill(o);
        gLog.LogAdd("error-L2 : CopyItem [%s][%s] return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return;
    }
    if (item.IsItem() && gObjInventoryCheckSerialDuplicate(sellerIndex, item.m_Serial) == 0)
    {
        Refill(s);
        gLog.LogAdd("error-L2 : CopyItem [%s][%s] return %s %d", s.AccountID, s.Name, kSource, __LINE__);
        return;
    }
    if (item.IsItem() && item.m_Serial == UINT64_MAX && gConfigread.CanTradeFFFFFFFFSerialItem == 0)
    {
        Refill(s);
        return;
    }
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy Request Failed : Requester Transaction == 1, IF_TYPE : %d",
                    o.AccountID, o.Name, static_cast<int>(o.m_IfState.type));
        return;
    }
    // Either side in a server move: what changes on that character now would never be stored.
    if (gObjInMapServerMove(s) || gObjInMapServerMove(o))
    {
        SendBuyResult(index, -1, PSHOP_BUY_UNUSABLE, 0);
        return;
    }
    if (!item.IsItem())
        return;
    const int price = item.m_ShopPrice;
    const PShopJewelPrices jewels = {JewelPrice(item, 0), JewelPrice(item, 1), JewelPrice(item, 2)};
    if (price < 1 && jewels[0] <= 0 && jewels[1] <= 0 && jewels[2] <= 0)
        return refuse("Did Not Choose Item Price", PSHOP_BUY_NO_PRICE);

    // Balances and the price compare as unsigned numbers: a negative zen price is never affordable.
    const Currency currency = ShopCurrency(s);
    if (Balance(o, currency) < static_cast<uint32_t>(price) && (!bot || currency != Currency::None))
    {
        const CurrencyRow& row = RowOf(currency);
        gLog.LogAdd("[%s] [%s][%s] PShop Item Buy Request Failed : [%s][%s] Lack of %s", bot ? "BOTSTORE" : "OFFTRADE",
                    o.AccountID, o.Name, s.AccountID, s.Name, row.name);
        if (bot)
            WorldNoticeText(index, row.botLack);
        else if (currency != Currency::None)
            WorldNoticeText(index, row.offTradeLack);
        else
            SendBuyResult(index, sellerIndex, PSHOP_BUY_NO_ZEN, 0);
        return;
    }
    if (request->ItemCode != item.m_Code || request->Price != price || request->BlessPrice != jewels[0] ||
        request->SoulPrice != jewels[1] || request->ChaosPrice != jewels[2])
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy Request Failed : [%s][%s] Client Item Different than Server Item "
                    "(Server - ItemType:%d, Pos:%d, MV:%d, BJV:%d, SJV:%d, CJV:%d), (Client - ItemType:%d, Pos:%d, "
                    "MV:%d, BJV:%d, SJV:%d, CJV:%d)",
                    o.AccountID, o.Name, s.AccountID, s.Name, item.m_Code, position, price, jewels[0], jewels[1],
                    jewels[2], request->ItemCode, position, request->Price, request->BlessPrice, request->SoulPrice,
                    request->ChaosPrice);
        SendBuyResult(index, sellerIndex, PSHOP_BUY_CHANGED, 0);
        return;
    }
    PShopJewelCounts held;
    PShopCountJewels(index, held);
    static const char* const kJewelNames[PSHOP_JEWEL_KINDS] = {"BlessJewel", "SoulJewel", "ChaosJewel"};
    for (int kind = 0; kind < PSHOP_JEWEL_KINDS; ++kind)
        if (PShopJewelWorth(held, kind) < jewels[kind])
        {
            gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy Request Failed : [%s][%s] Lack of %s", o.AccountID, o.Name,
                        s.AccountID, s.Name, kJewelNames[kind]);
            SendBuyResult(index, sellerIndex, static_cast<uint8_t>(PSHOP_BUY_NO_BLESS + kind), 0);
            return;
        }
    const bool paidInJewels = jewels[0] > 0 || jewels[1] > 0 || jewels[2] > 0;
    PShopJewelPlan plan;
    if (paidInJewels)
    {
        const int planned = PShopPlanJewelPayment(index, sellerIndex, jewels, held, plan);
        if (planned != 0)
        {
            gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy Request Failed : [%s][%s] Not Share %s", o.AccountID, o.Name,
                        s.AccountID, s.Name, kJewelNames[planned - 14]);
            SendBuyResult(index, sellerIndex, static_cast<uint8_t>(planned), 0);
            return;
        }
    }
    if (price != 0 && gObjCheckMoneyCapacity(sellerIndex, price) == 0)
        return refuse("Exceeding Zen of the Host", PSHOP_BUY_BLOCKED);
    if (!bot && currency == Currency::Ruud && !AmountFits(s.lpUserData->Ruud, price, BALANCE_MAX))
        return refuse("Exceeding Zen of the Host", PSHOP_BUY_BLOCKED);
    // A bot's stock never runs out: the buyer gets a copy, and a pentagram item's trade count drops on that copy.
    CItem botCopy = item;
    CItem& sold = bot ? botCopy : item;
    TradeCountGuard tradeCount(sold);
    const bool pentagram = gPentagramSystem.IsPentagramItem(item.m_Code);
    const float countBefore = sold.m_Durability;
    if (pentagram)
    {
        if (sold.m_Durability < 1.0f)
        {
            gLog.LogAdd("[PShop][%s][%s] PentagramItem Trans Count Not Exist!!", o.AccountID, o.Name);
            return;
        }
        if (CheckPentagramJewelIndexSpace(index, sold) == 0)
        {
            gLog.LogAdd("[PShop][%s][%s] PentagramJewel Free DB Not Exist!!", o.AccountID, o.Name);
            SendBuyResult(index, sellerIndex, PSHOP_BUY_NO_ROOM, 0);
            return;
        }
        tradeCount.Lower();
    }
    if (paidInJewels && PShopCheckSellerJewelRoom(index, sellerIndex, jewels[0], jewels[1], jewels[2]) != 1)
        return refuse("Seller Inventory is Full", PSHOP_BUY_SELLER_FULL);
    if (madeByStorage && !KestrinLinkReady())
    {
        gLog.LogAdd("[BOTSTORE] [%s][%s] PShop Item Buy Request Failed : [%s][%s] the storage service is not connected",
                    o.AccountID, o.Name, s.AccountID, s.Name);
        SendBuyResult(index, sellerIndex, PSHOP_BUY_UNUSABLE, 0);
        return;
    }
    const ITEM_ATTRIBUTE& soldAttr = ItemAttribute[sold.m_Code];
    int placed = GRID_NO_PLACE;
    const bool room = madeByStorage ? gObjInventoryHasRoom(index, soldAttr.Height, soldAttr.Width)
                                    : (placed = gObjInventoryInsertItem(index, sold)) != GRID_NO_PLACE;
    if (!room)
        return refuse("No Room to Buy Item", PSHOP_BUY_NO_ROOM);

    // From here the sale completes: nothing below can refuse.
    tradeCount.Keep();
    if (pentagram)
    {
        // A bot's pentagram goods carry empty sockets: it has no errtel records to hand over.
        int moved = 0;
        if (!madeByStorage)
            TransPentagramJewelInfo(index, placed, sellerIndex, sold, moved);
        gLog.LogAdd("[PShop] [%s][%s] PShop Item Buy : Result Trade Count - %d --> %d, JewelCount = %d", o.AccountID,
                    o.Name, static_cast<int>(countBefore), static_cast<int>(sold.m_Durability), moved);
    }
    if (paidInJewels)
        PShopTransferJewels(index, sellerIndex, jewels, plan);
    if (madeByStorage)
        ItemCreate(index, ITEM_CREATE_BOT_SHOP, 0, 0, sold.m_Code, static_cast<uint8_t>(sold.m_Level),
                   static_cast<uint8_t>(sold.m_Durability), sold.m_SkillFlag, sold.m_LuckFlag, sold.m_OptionLevel,
                   static_cast<int16_t>(sellerIndex), sold.m_Excellent, sold.m_SetOption, 0, sold.m_Socket,
                   sold.m_SocketBonus);
    const CItem record = sold;
    if (!bot)
    {
        const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
        ClearItemGridCells(sellerIndex, position, attr.Width, attr.Height);
        item.Clear();
        GCInventoryItemDeleteSend(sellerIndex, static_cast<uint8_t>(position), 1);
    }
    if (bot)
        PayBot(o, currency, price);
    else
        PaySeller(o, s, currency, price);
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    GCMoneySend(sellerIndex, static_cast<uint32_t>(s.Money));
    // The item went one way and the price the other: both characters are stored together, as a trade's are.
    if (!bot)
        GJSetCharacterPairInfo(o, s);
    // An item the storage service makes is answered when it arrives, with its place in the bag.
    if (!madeByStorage)
        SendBuyResult(index, sellerIndex, PSHOP_BUY_DONE, placed);
    gLog.LogAdd("[PShop] [%s][%s][%s] PShop Item Buy Request Succeed : [%s][%s][%s](ZenPrice = %d(ZenCommision:%d), "
                "BJPrice = %d(BJCommision:%d), SJPrice = %d(SJCommision:%d), CJPrice = %d(CJCommision:%d), "
                "ItemType:%d(%s), ItemLevel : %d, ItemDur : %d, Serial : %u, BuyKind : %d",
                o.AccountID, o.Name, Address(o), s.AccountID, s.Name, Address(s), price, RoundedPercent(price, 1),
                jewels[0], RoundedPercent(jewels[0], 3), jewels[1], RoundedPercent(jewels[1], 3), jewels[2],
                RoundedPercent(jewels[2], 3), record.m_Code, ItemAttribute[record.m_Code].Name, record.m_Level,
                static_cast<int>(record.m_Durability), static_cast<uint32_t>(record.m_Serial), request->BuyKind);
    if (bot && GetBotType(sellerIndex) == kBotShopKind && gBotShopLog)
        gBotShopLog->Output("[BOT SHOP] [%s][%s][%s] Buy %s from %s for %d", Address(o), o.AccountID, o.Name,
                            ItemAttribute[record.m_Code].Name, s.Name, price);
    AfterSale(s);
}
