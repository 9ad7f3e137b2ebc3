#include "world/economy/cash_shop_protocol.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "world/combat/calc_character.h"
#include "world/economy/cash_shop.h"
#include "world/economy/economy_storage_answers.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/items/mastery_options.h"
#include "world/items/pentagram_item.h"
#include "world/items/period_item.h"
#include "world/items/pexi_inventory.h"
#include "world/wire/links/account_value_requests.h"
#include "world/wire/item_create.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/map.h"
#include "world/objects/npc_talk_count.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/skills/buff_script_loader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr uint8_t kClientHead = 0xD2;
constexpr uint8_t kStorageHead = 0x18;
constexpr int kInventoryLast = 236;
constexpr uint8_t kProductType = 80; // 'P'

#pragma pack(push, 1)
// Client requests.
struct CashShopBuyRequest // D2 03
{
    PBMSG_HEAD2 h;
    int32_t PackageMainIndex;
    int32_t Pass8;
    int32_t ProductMainIndex;
    uint16_t ItemCode;
    int32_t Pass18;
    uint8_t Pass22;
};
static_assert(sizeof(CashShopBuyRequest) == 23);

struct CashShopGiftRequest // D2 04
{
    PBMSG_HEAD2 h;
    int32_t PackageMainIndex;
    int32_t Pass8;
    int32_t ProductMainIndex;
    int32_t Pass16;
    uint16_t Pass20;
    int32_t Pass22;
    uint8_t Pass26;
    char Receiver[11];
    char Text[200];
};
static_assert(sizeof(CashShopGiftRequest) == 238);

struct CashShopListRequest // D2 05
{
    PBMSG_HEAD2 h;
    int32_t Page;
    uint8_t Kind;
};
static_assert(sizeof(CashShopListRequest) == 9);

struct CashShopUseRequest // D2 0B
{
    PBMSG_HEAD2 h;
    int32_t BaseItemCode;
    int32_t MainItemCode;
    uint16_t ItemCode;
    uint8_t Pass14;
};
static_assert(sizeof(CashShopUseRequest) == 15);

struct CashShopKindRequest // D2 0F
{
    PBMSG_HEAD2 h;
    uint16_t ItemCode;
};
static_assert(sizeof(CashShopKindRequest) == 6);

// Storage requests; C1 ones carry index and account at 4 and 6, C2 ones at 6 and 8.
struct GDC1Account
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Account[11];
};
static_assert(sizeof(GDC1Account) == 17);

struct GDC2Account
{
    PWMSG_HEAD2 h;
    uint8_t Pad5;
    uint16_t Index;
    char Account[11];
};
static_assert(sizeof(GDC2Account) == 19);

struct GDPointRequest // 00
{
    GDC1Account a;
    uint8_t Pad17;
};
static_assert(sizeof(GDPointRequest) == 18);

struct GDBuyRequest // 01
{
    GDC1Account a;
    uint8_t Pad17[3];
    int32_t PackageMainIndex;
    int32_t Pass8;
    int32_t ProductMainIndex;
    uint16_t ItemCode;
    uint8_t Pad34[2];
    int32_t Pass18;
    uint8_t Pass22;
    uint8_t Pad41[3];
};
static_assert(sizeof(GDBuyRequest) == 44);

struct GDGiftRequest // 02
{
    GDC2Account a;
    uint8_t Pad19;
    int32_t PackageMainIndex;
    int32_t Pass8;
    int32_t ProductMainIndex;
    int32_t Pass16;
    uint16_t Pass20;
    uint8_t Pad38[2];
    int32_t Pass22;
    uint8_t Pass26;
    char Receiver[11];
    char Text[200];
};
static_assert(sizeof(GDGiftRequest) == 256);

struct GDListRequest // 03
{
    GDC1Account a;
    uint8_t Pad17[3];
    int32_t Page;
    uint8_t Kind;
    uint8_t Pad25[3];
};
static_assert(sizeof(GDListRequest) == 28);

struct GDUseRequest // 04
{
    GDC1Account a;
    uint8_t Pad17[3];
    int32_t BaseItemCode;
    int32_t MainItemCode;
    uint16_t ItemCode;
    uint8_t Pass14;
    uint8_t Pad31;
};
static_assert(sizeof(GDUseRequest) == 32);

struct GDPointChange // 30, 31
{
    GDC1Account a;
    char Other[11];
    uint32_t QuellC;
    uint32_t QuellP;
    uint32_t DuziriPoint;
};
static_assert(sizeof(GDPointChange) == 40);

struct GDItemInsert // 32
{
    GDC2Account a;
    char Receiver[11];
    uint8_t Kind;
    uint8_t Pad31;
    int32_t PackageMainIndex;
    int32_t ProductBaseIndex;
    int32_t ProductMainIndex;
    uint8_t Pad44[4];
    double CoinValue;
    uint8_t ProductType;
    char GiftName[11];
    char GiftText[200];
    uint8_t Pad268[4];
};
static_assert(sizeof(GDItemInsert) == 272);

struct GDItemDelete // 33
{
    GDC1Account a;
    char Other[11];
    int32_t BaseItemCode;
    int32_t MainItemCode;
};
static_assert(sizeof(GDItemDelete) == 36);

// Storage answers.
struct DGPoint // 00
{
    GDC1Account a;
    uint8_t Result;
    uint8_t Pad18[2];
    uint32_t QuellC;
    uint32_t QuellP;
    uint32_t DuziriPoint;
};
static_assert(sizeof(DGPoint) == 32);

struct DGPointRefresh // 06
{
    GDC1Account a;
    uint8_t Pad17[3];
    int32_t Echoed[3];
    uint32_t QuellC;
    uint32_t QuellP;
    uint32_t DuziriPoint;
};
static_assert(sizeof(DGPointRefresh) == 44);

struct DGBuy // 01
{
    GDBuyRequest r; // Result at 17
    uint32_t QuellC;
    uint32_t QuellP;
    uint32_t DuziriPoint;
    uint32_t BoxCount;
};
static_assert(sizeof(DGBuy) == 60);

struct DGGift // 02
{
    GDGiftRequest r; // Result at 19
    char ReceiverAccount[11];
    uint8_t Pad267;
    uint32_t QuellC;
    uint32_t QuellP;
    uint32_t DuziriPoint;
    uint32_t BoxCount;
};
static_assert(sizeof(DGGift) == 284);

struct DGStoredItem
{
    int32_t BaseItemCode;
    int32_t MainItemCode;
    int32_t PackageMainIndex;
    int32_t ProductBaseIndex;
    int32_t ProductMainIndex;
    uint8_t Pad20[4];
    double CoinValue;
    uint8_t ProductType;
    char GiftName[11];
    char GiftText[200];
    uint8_t Pad244[4];
};
static_assert(sizeof(DGStoredItem) == 248);

struct DGListHead // 03
{
    GDC2Account a;
    uint8_t Result;
    uint32_t Page;
    uint8_t Kind;
    uint8_t Pad25[3];
    uint32_t Items;
    uint32_t Entries;
    uint8_t Pad36[4];
};
static_assert(sizeof(DGListHead) == 40);

struct DGUse // 04
{
    GDC2Account a;
    uint8_t Result;
    int32_t BaseItemCode;
    int32_t MainItemCode;
    uint8_t Pad28[4];
    DGStoredItem Row; // 244 bytes used
};
static_assert(offsetof(DGUse, Row) + offsetof(DGStoredItem, ProductMainIndex) == 48);

struct DGPeriodicEntry
{
    uint8_t Position;
    uint8_t Unread; // 1: the storage could not read the item's time, State is not it
    uint8_t Pad2[2];
    int32_t Value;
    uint8_t State;
    uint8_t Pad9[3];
};
static_assert(sizeof(DGPeriodicEntry) == 12);

// Client answers.
struct GCPoint // D2 01
{
    PBMSG_HEAD2 h;
    uint8_t Zero;
    double QuellC;
    double QuellP;
    double DuziriPoint;
};
static_assert(sizeof(GCPoint) == 29);

struct GCBoxCount // D2 06
{
    PBMSG_HEAD2 h;
    uint16_t Items;
    uint16_t Entries;
    uint16_t Page;
    uint16_t Pages;
};
static_assert(sizeof(GCBoxCount) == 12);

struct GCBoxItem // D2 0D
{
    PBMSG_HEAD2 h;
    int32_t BaseItemCode;
    int32_t MainItemCode;
    int32_t PackageMainIndex;
    int32_t ProductBaseIndex;
    int32_t ProductMainIndex;
    double CoinValue;
    uint8_t ProductType;
};
static_assert(sizeof(GCBoxItem) == 33);

struct GCBoxGift // D2 0E
{
    GCBoxItem item;
    char SenderName[11];
    char Text[200];
};
static_assert(sizeof(GCBoxGift) == 244);

struct GCVersions // D2 0C, D2 15
{
    PBMSG_HEAD2 h;
    uint16_t Version[3];
};
static_assert(sizeof(GCVersions) == 10);

struct GCKind // D2 0F
{
    PBMSG_HEAD2 h;
    uint16_t ItemCode;
    uint8_t Kind;
    uint8_t Pad7;
};
static_assert(sizeof(GCKind) == 8);

struct GCPeriodState // D2 12
{
    PBMSG_HEAD2 h;
    uint16_t ItemCode;
    uint16_t Position;
    uint32_t State;
};
static_assert(sizeof(GCPeriodState) == 12);
#pragma pack(pop)

void SendResult(int index, uint8_t sub, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, kClientHead, sub, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

template <class T>
void SendRecord(int index, T& record, uint8_t sub)
{
    record.h.set(kClientHead, sub, static_cast<uint8_t>(sizeof(T)));
    ClientPacketSend(index, &record, sizeof(T));
}

void FillAccount(GDC1Account& a, uint8_t sub, uint8_t size, const OBJECT_DATA& o)
{
    a.h.set(kStorageHead, sub, size);
    a.Index = static_cast<uint16_t>(o.m_Index);
    std::memcpy(a.Account, o.AccountID, std::min(sizeof(a.Account) - 1, sizeof(o.AccountID)));
}

void FillAccount(GDC2Account& a, uint8_t sub, uint16_t size, const OBJECT_DATA& o)
{
    a.h.set(kStorageHead, sub, size);
    a.Index = static_cast<uint16_t>(o.m_Index);
    std::memcpy(a.Account, o.AccountID, std::min(sizeof(a.Account) - 1, sizeof(o.AccountID)));
}

// The user of a client request, when a request may go out: a playing user whose close countdown is not running.
OBJECT_DATA* RequestUser(int index)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.CloseCount > 0 || o.lpUserData == nullptr)
        return nullptr;
    return &o;
}

bool ShopEnabled()
{
    return gConfigArdo.CashShopEnable != 0;
}

// The user an answer names, when its account is the slot's; else logged, and the slot's connection closed.
OBJECT_DATA* AnswerUser(int index, const char* account11, const char* handler)
{
    char account[12] = {};
    std::memcpy(account, account11, 11);
    const bool inRange = gObjIsUserIndex(index);
    if (!inRange || account[0] == 0 || !gObjIsAccountOfSlot(index, account) || gObj[index].lpUserData == nullptr)
    {
        gLog.LogAdd("[%s] Invalid Account [%d](%s)", handler, index, account);
        if (inRange && gObj[index].Connected > PLAYER_EMPTY)
            CloseClient(index);
        return nullptr;
    }
    return &gObj[index];
}

template <class T>
const T* AnswerAs(const uint8_t* frame, int size, const char* handler)
{
    const T* record = frame != nullptr && size >= static_cast<int>(sizeof(T)) ? reinterpret_cast<const T*>(frame)
                                                                                : nullptr;
    if (record == nullptr)
        gLog.LogAddColor(LOG_RED, "[%s] answer of %d bytes is shorter than its %d", handler, size,
                         static_cast<int>(sizeof(T)));
    return record;
}

void LogProduct(const char* tag, const OBJECT_DATA& o, const CASHSHOP_PRODUCT& p)
{
    gLog.LogAdd("[%s][ProductInfo][%s][%s] - (BaseIndex: %d, MainIndex: %d, CoinValue: %d, ItemIndex: %d, ItemLevel: "
                "%d, ItemOption1: %d, ItemOption2: %d, ItemOption3: %d, ItemNewOption: %d, ItemSetOption: %d, "
                "ItemHarmonyOption: %d, ItemOptionEx: %d, ItemSocketOption: %d, %d, %d, %d, %d, ItemQuantity: %d, "
                "ItemDuration: %d)",
                tag, o.AccountID, o.Name, p.BaseIndex, p.MainIndex, p.CoinValue, p.ItemIndex, p.ItemLevel,
                p.ItemOption1, p.ItemOption2, p.ItemOption3, p.ItemNewOption, p.ItemSetOption, p.ItemHarmonyOption,
                p.ItemOptionEx, p.ItemSocketOption[0], p.ItemSocketOption[1], p.ItemSocketOption[2],
                p.ItemSocketOption[3], p.ItemSocketOption[4], p.ItemQuantity, p.ItemDuration);
}

void SendPointChange(int index, uint8_t sub, uint32_t quellC, uint32_t quellP, uint32_t duziriPoint)
{
    if (!gObjIsUserIndex(index))
        return;
    GDPointChange m{};
    FillAccount(m.a, sub, sizeof(m), gObj[index]);
    m.QuellC = quellC;
    m.QuellP = quellP;
    m.DuziriPoint = duziriPoint;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

// What a purchase or a gift answer decides on.
struct Order
{
    bool gift = false;
    int32_t packageMainIndex = 0;
    int32_t productMainIndex = 0;
    uint16_t itemCode = 0;
    uint8_t storageResult = 0;
    uint32_t balances[3] = {};
    uint32_t boxCount = 0;
    const char* receiverAccount = nullptr; // gifts: 11 bytes
    const char* giftText = nullptr;        // gifts: 200 bytes
};

uint32_t BalanceOf(const OBJECT_DATA& o, const Order& order, int32_t coin)
{
    switch (coin)
    {
    case CASHSHOP_COIN_QUELLC:
    case CASHSHOP_COIN_QUELLP:
    case CASHSHOP_COIN_DUZIRIPOINT:
        return order.balances[coin - 1];
    case CASHSHOP_COIN_RUUD:
        return static_cast<uint32_t>(o.lpUserData->Ruud);
    case CASHSHOP_COIN_ZEN:
        return static_cast<uint32_t>(o.Money);
    default:
        return 0;
    }
}

void StoreProduct(const OBJECT_DATA& o, const Order& order, const CASHSHOP_PACKAGE& package,
                  const CASHSHOP_PRODUCT& product)
{
    GDItemInsert m{};
    FillAccount(m.a, 0x32, sizeof(m), o);
    m.Kind = order.gift ? CASHSHOP_BOX_GIFT : CASHSHOP_BOX_OWN;
    m.PackageMainIndex = package.MainIndex;
    m.ProductBaseIndex = product.BaseIndex;
    m.ProductMainIndex = product.MainIndex;
    m.CoinValue = product.CoinValue;
    m.ProductType = kProductType;
    if (order.gift)
    {
        std::memcpy(m.Receiver, order.receiverAccount, sizeof(m.Receiver));
        std::memcpy(m.GiftName, o.Name, std::min(sizeof(m.GiftName) - 1, sizeof(o.Name)));
        std::memcpy(m.GiftText, order.giftText, sizeof(m.GiftText));
    }
    wsKestrinLink.SendPacket(&m, sizeof(m));
    LogProduct(order.gift ? "CashShopItemBuyGif" : "CashShopItemBuy", o, product);
}

// The product of a single-product order, when the package holds it; a product of another package could be
// bought at this package's currency.
const CASHSHOP_PRODUCT* PackageProduct(const CASHSHOP_PACKAGE& package, int productMainIndex)
{
    for (int slot = 0; slot < CASHSHOP_PACKAGE_SLOTS; ++slot)
    {
        if (package.ProductBaseIndex[slot] == 0 && package.ProductMainIndex[slot] == 0)
            continue;
        const CASHSHOP_PRODUCT* p = g_CashShop.ResolvePackageSlot(package, slot);
        if (p != nullptr && p->MainIndex == productMainIndex)
            return p;
    }
    return nullptr;
}

void SettleOrder(OBJECT_DATA& o, const Order& order)
{
    const int index = o.m_Index;
    const uint8_t sub = order.gift ? 0x04 : 0x03;
    o.CashShopBuyPending = 0;
    const CASHSHOP_PACKAGE* package = g_CashShop.FindPackageByMainIndex(order.packageMainIndex);
    if (package == nullptr)
        return SendResult(index, sub, 3);
    if (!order.gift && !CCashShop::CheckItemRequirement(&o, order.itemCode))
    {
        gLog.LogAdd("[ItemShop] (%s)(%s) Purchase Failed - Item (%d): User does not meet all requirements",
                    o.AccountID, o.Name, order.itemCode);
        return SendResult(index, sub, 6);
    }
    if (order.storageResult != 0)
        return SendResult(index, sub, 3);
    const bool whole = order.productMainIndex == 0;
    const CASHSHOP_PRODUCT* single = whole ? nullptr : PackageProduct(*package, order.productMainIndex);
    if (!whole && single == nullptr)
    {
        gLog.LogAdd("[CashShop][%s][%s] Product %d is not in package %d", o.AccountID, o.Name,
                    order.productMainIndex, order.packageMainIndex);
        return;
    }
    // A single product costs its own price: the package's would charge a whole package for one of its items.
    const uint32_t price = static_cast<uint32_t>(whole ? package->CoinValue : single->CoinValue);
    if (price > BalanceOf(o, order, package->CoinIndex))
        return SendResult(index, sub, 1);
    const uint32_t needed = whole ? static_cast<uint32_t>(CCashShop::CountPackageItems(*package)) : 1;
    if (order.boxCount + needed > CASHSHOP_BOX_LIMIT)
        return SendResult(index, sub, 2);
    gLog.LogAdd("[%s][PackageInfo][%s][%s] - (Category: %d, BaseIndex: %d, MainIndex: %d, ItemIndex: %d, CoinIndex: "
                "%d, CoinValue: %d, BonusGP: %d)",
                order.gift ? "CashShopItemBuyGif" : "CashShopItemBuy", o.AccountID, o.Name, package->Category,
                package->BaseIndex, package->MainIndex, package->ItemIndex, package->CoinIndex, package->CoinValue,
                package->BonusGP);
    if (whole)
    {
        for (int slot = 0; slot < CASHSHOP_PACKAGE_SLOTS; ++slot)
        {
            if (package->ProductBaseIndex[slot] == 0)
                continue;
            const CASHSHOP_PRODUCT* p = g_CashShop.ResolvePackageSlot(*package, slot);
            if (p == nullptr)
            {
                gLog.LogAdd("[CashShop][%s][%s] Package %d slot %d names no product", o.AccountID, o.Name,
                            package->MainIndex, slot + 1);
                continue;
            }
            StoreProduct(o, order, *package, *p);
        }
    }
    else
        StoreProduct(o, order, *package, *single);
    SendResult(index, sub, 0);

    uint32_t charge[3] = {};
    switch (package->CoinIndex)
    {
    case CASHSHOP_COIN_RUUD:
        o.lpUserData->Ruud -= static_cast<int32_t>(price);
        GCRuudAmountSend(&o, o.lpUserData->Ruud, 0, 0);
        break;
    case CASHSHOP_COIN_ZEN:
        o.Money -= static_cast<int32_t>(price);
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        break;
    case CASHSHOP_COIN_QUELLC:
    case CASHSHOP_COIN_QUELLP:
    case CASHSHOP_COIN_DUZIRIPOINT:
        charge[package->CoinIndex - 1] = price;
        break;
    default:
        break;
    }
    GDCashShopPointSubtract(index, charge[0], charge[1], charge[2]);
    if (package->BonusGP > 0)
        GDCashShopPointAdd(index, 0, 0, static_cast<uint32_t>(package->BonusGP));
}

// ---- taking an item out of the box --------------------------------------------------------------------------

// Room by the item's kind; the log line names what is missing. The main inventory is always asked.
bool HasRoomFor(const OBJECT_DATA& o, int code)
{
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    const int index = o.m_Index;
    if (attr.KindA == 11 && !gObjEventInventoryHasRoom(index, attr.Height, attr.Width))
    {
        gLog.LogAdd("[CashShop][%s][%s] Event Inventory space isn't sufficient (%s)(%d)(%d)", o.AccountID, o.Name,
                    attr.Name, attr.Height, attr.Width);
        return false;
    }
    if (attr.KindA == 12 && gObjPexiInventoryFindFreeSlot(index) < 0)
    {
        gLog.LogAdd("[CashShop][%s][%s] Pexi Inventory space isn't sufficient (%s)(%d)(%d)", o.AccountID, o.Name,
                    attr.Name, attr.Height, attr.Width);
        return false;
    }
    if (!gObjInventoryHasRoom(index, attr.Height, attr.Width))
    {
        gLog.LogAdd("[CashShop][%s][%s] Inventory space isn't sufficient (%s)(%d)(%d)", o.AccountID, o.Name,
                    attr.Name, attr.Height, attr.Width);
        return false;
    }
    return true;
}

bool IsRandomBonusCode(int code)
{
    return code == ItemCode(12, 221) || code == ItemCode(12, 231) || code == ItemCode(12, 241) ||
           code == ItemCode(12, 251) || code == ItemCode(12, 261);
}

void CreateProductItem(const OBJECT_DATA& o, const CASHSHOP_PRODUCT& p, int64_t expire, const uint8_t* excellentOverride,
                       const uint8_t* socketOverride)
{
    const int code = p.ItemIndex;
    const int kindA = GetItemKindA(code);
    const uint16_t destination = kindA == 11   ? ITEM_CREATE_EVENT_INVENTORY
                                 : kindA == 12 ? ITEM_CREATE_PEXI_INVENTORY
                                               : ITEM_CREATE_INVENTORY;
    const auto byte = [](int value) { return static_cast<uint8_t>(value); };
    const bool errtel = gPentagramSystem.IsErrtel(code);
    uint8_t sockets[MAX_SOCKET_SLOT] = {};
    for (int i = 0; i < MAX_SOCKET_SLOT; ++i)
        sockets[i] = socketOverride != nullptr ? socketOverride[i] : byte(p.ItemSocketOption[i]);
    if (errtel)
        std::fill(std::begin(sockets), std::end(sockets), uint8_t{0xFF}), sockets[0] = 1;
    uint8_t bonus = 0xFF;
    if (errtel || gPentagramSystem.IsPentagramItem(code))
        bonus = byte(platform::rand() % 5 + 1 + (IsRandomBonusCode(code) ? 16 : 0));
    const int16_t owner = static_cast<int16_t>(o.m_Index);
    if (kindA == 12)
    {
        ItemCreate(o.m_Index, destination, 0, 0, code, 1, byte(p.ItemQuantity), 0, 0, byte(p.ItemOption3), owner, 0,
                   0, expire, nullptr, 0xFF);
        return;
    }
    const uint8_t excellent = excellentOverride != nullptr ? *excellentOverride : byte(p.ItemNewOption);
    ItemCreate(o.m_Index, destination, 0, 0, code, byte(p.ItemLevel), byte(p.ItemQuantity), byte(p.ItemOption1),
               byte(p.ItemOption2), byte(p.ItemOption3), owner, excellent, byte(p.ItemSetOption), expire, sockets,
               bonus);
}

bool CreatedItemCode(int code)
{
    return (code >= ItemCode(13, 2) && code <= ItemCode(13, 5)) || code == ItemCode(13, 37) ||
           (code >= ItemCode(13, 128) && code <= ItemCode(13, 134)) || IsLockableCharmItem(code);
}

// 1 when the product could not be delivered (the stored row stays).
uint8_t DeliverProduct(OBJECT_DATA& o, const CASHSHOP_PRODUCT& p)
{
    const int index = o.m_Index;
    const int code = p.ItemIndex;
    const bool buff = gBuffScriptLoader.GetBuffDataFromItemCode(code) != nullptr;
    if (buff && CreatedItemCode(code))
    {
        if (!gObjInventoryHasAnyRoom(index))
            return 1;
        CreateProductItem(o, p, 0, nullptr, nullptr);
        return 0;
    }
    if (buff && code == ItemCode(14, 163))
    {
        if (o.WarehouseExpansion == 0)
        {
            GDReqSetExpansion(index, 2, 1);
            o.WarehouseExpansion = 1;
            const uint8_t frame[4] = {0xC1, 0x04, 0x2B, 0x01};
            ClientPacketSend(index, frame, sizeof(frame));
        }
        return 0;
    }
    if (buff)
    {
        gPeriodItemEx.AddPeriodItem(&o, code, 0, p.ItemDuration);
        return 0;
    }
    if (code == ItemCode(13, 124) && p.ItemDuration > 0)
    {
        const int vip = o.lpUserData->VipType;
        if (vip != 0 && p.ItemLevel > vip)
            return 1;
        gLog.LogAddColor(0xFFFF, "GOLD TICKET: VipType(%d) - VipDays:(%d)", p.ItemLevel, p.ItemDuration);
        GJSetVipSend(o.AccountID, static_cast<uint8_t>(p.ItemLevel), p.ItemDuration);
        gObjBeginClose(index, 2);
        return 0;
    }
    if (p.ItemDuration > 0)
    {
        if (!HasRoomFor(o, code))
            return 1;
        CreateProductItem(o, p, p.ItemDuration, nullptr, nullptr);
        return 0;
    }
    if (code == ItemCode(14, 91) || code == ItemCode(14, 169) || code == ItemCode(14, 281))
    {
        const uint8_t bit = code == ItemCode(14, 91) ? 0x01 : code == ItemCode(14, 169) ? 0x08 : 0x10;
        const uint8_t keep = code == ItemCode(14, 281) ? 0x19 : 0x09;
        if ((o.ClassCreateFlags & bit) == 0)
        {
            o.ClassCreateFlags = static_cast<uint8_t>((o.ClassCreateFlags & keep) | bit);
            GDReqSetExtClass(index, o.ClassCreateFlags);
        }
        return 0;
    }
    if (code == ItemCode(14, 162))
    {
        if (o.InventoryExpansion < 2)
        {
            ++o.InventoryExpansion;
            GDReqSetExpansion(index, 1, o.InventoryExpansion);
        }
        return 0;
    }
    if (code == ItemCode(13, 124))
        return 0;
    if (!HasRoomFor(o, code))
        return 1;
    if (code == ItemCode(0, 105) || code == ItemCode(6, 44) || code == ItemCode(5, 57))
    {
        uint8_t options[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        MasteryItemExtOptionSet(code, options);
        uint8_t excellent = 0;
        uint8_t sockets[MAX_SOCKET_SLOT] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        int next = 0;
        for (uint8_t number : options)
        {
            if (number < 6)
                excellent = static_cast<uint8_t>(excellent | (1 << (5 - number)));
            else if (number != 0xFF && next < MAX_SOCKET_SLOT)
                sockets[next++] = number;
        }
        CreateProductItem(o, p, 0, &excellent, sockets);
        return 0;
    }
    CreateProductItem(o, p, 0, nullptr, nullptr);
    return 0;
}

// The inventory items that the shop keeps time for: both period bits set.
std::vector<int> PeriodPositions(const OBJECT_DATA& o)
{
    std::vector<int> positions;
    if (o.pInventory == nullptr)
        return positions;
    for (int position = 0; position <= kInventoryLast && position < INVENTORY_SIZE; ++position)
    {
        const CItem& item = o.pInventory[position];
        // The period byte first: it rules out nearly every slot, and the code lies in another cache line.
        if ((item.m_Period & 3) == 3 && item.IsItem())
            positions.push_back(position);
    }
    return positions;
}
} // namespace

// ---- client requests ----------------------------------------------------------------------------------------

void CGCashShopPointReq(const uint8_t*, int, int index)
{
    GDReqCashShopPoint(index);
}

void GDReqCashShopPoint(int index)
{
    OBJECT_DATA* o = RequestUser(index);
    if (o == nullptr || !ShopEnabled() || o->CashShopPointPending != 0)
        return;
    GDPointRequest m{};
    FillAccount(m.a, 0x00, sizeof(m), *o);
    o->CashShopPointPending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CGCashShopOpen(const uint8_t* packet, int length, int index)
{
    if (!ShopEnabled() || length < 5 || !gObjIsUserIndex(index))
    {
        if (length < 5)
            gLog.LogAddColor(LOG_RED, "error-L2 : [CGCashShopOpen] frame of %d bytes is shorter than its 5 [%d]",
                             length, index);
        return;
    }
    OBJECT_DATA* o = RequestUser(index);
    if (o == nullptr)
        return;
    bool chaosBoxUsed = false;
    for (int i = 0; o->pChaosBox != nullptr && i < CHAOS_BOX_SIZE; ++i)
        chaosBoxUsed = chaosBoxUsed || o->pChaosBox[i].IsItem();
    const bool safe = IsValidMapNumber(o->MapNumber) &&
                      (MapC[o->MapNumber].GetCellAttribute(o->X, o->Y) & MAP_ATTR_SAFE) != 0;
    if (chaosBoxUsed || (!safe && gConfigArdo.CashShopOpenOnAllZone == 0))
        return SendResult(index, 0x02, 0);
    if (packet[4] != 0)
    {
        // The close clears whatever window was open, a talk's too.
        o->m_IfState = {0, 0, 0, 0};
        ReleaseNpcTalk(index);
        return SendResult(index, 0x02, 0);
    }
    if (o->m_IfState.use != 0)
        return SendResult(index, 0x02, 8);
    o->m_IfState.use = 1;
    o->m_IfState.state = 0;
    o->m_IfState.type = CASHSHOP_WINDOW_KIND;
    SendResult(index, 0x02, 1);
}

void CGCashShopItemBuy(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CashShopBuyRequest>(packet, length, index, "CGCashShopItemBuy");
    OBJECT_DATA* o = RequestUser(index);
    if (r == nullptr || o == nullptr || !ShopEnabled() || o->CashShopBuyPending != 0)
        return;
    GDBuyRequest m{};
    FillAccount(m.a, 0x01, sizeof(m), *o);
    m.PackageMainIndex = r->PackageMainIndex;
    m.Pass8 = r->Pass8;
    m.ProductMainIndex = r->ProductMainIndex;
    m.ItemCode = r->ItemCode;
    m.Pass18 = r->Pass18;
    m.Pass22 = r->Pass22;
    o->CashShopBuyPending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CGCashShopItemGift(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CashShopGiftRequest>(packet, length, index, "CGCashShopItemGift");
    OBJECT_DATA* o = RequestUser(index);
    if (r == nullptr || o == nullptr || !ShopEnabled() || o->CashShopBuyPending != 0)
        return;
    GDGiftRequest m{};
    FillAccount(m.a, 0x02, sizeof(m), *o);
    m.PackageMainIndex = r->PackageMainIndex;
    m.Pass8 = r->Pass8;
    m.ProductMainIndex = r->ProductMainIndex;
    m.Pass16 = r->Pass16;
    m.Pass20 = r->Pass20;
    m.Pass22 = r->Pass22;
    m.Pass26 = r->Pass26;
    std::memcpy(m.Receiver, r->Receiver, sizeof(m.Receiver) - 1);
    std::memcpy(m.Text, r->Text, sizeof(m.Text) - 1);
    o->CashShopBuyPending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CGCashShopItemList(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CashShopListRequest>(packet, length, index, "CGCashShopItemList");
    OBJECT_DATA* o = RequestUser(index);
    if (r == nullptr || o == nullptr || !ShopEnabled() || o->CashShopListPending != 0)
        return;
    GDListRequest m{};
    FillAccount(m.a, 0x03, sizeof(m), *o);
    // Page 0 shows the first page; the storage service fills only the page it is asked for.
    m.Page = std::max<int32_t>(+r->Page, 1);
    m.Kind = r->Kind;
    o->CashShopListPending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CGCashShopItemUse(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CashShopUseRequest>(packet, length, index, "CGCashShopItemUse");
    OBJECT_DATA* o = RequestUser(index);
    if (r == nullptr || o == nullptr || !ShopEnabled() || o->CashShopUsePending != 0)
        return;
    if (r->ItemCode >= MAX_ITEM_CODE)
    {
        gLog.LogAdd("[CashShop][%s][%s] Item doesn't exist (%d)", o->AccountID, o->Name, r->ItemCode);
        return;
    }
    if (!HasRoomFor(*o, r->ItemCode))
        return;
    GDUseRequest m{};
    FillAccount(m.a, 0x04, sizeof(m), *o);
    m.BaseItemCode = r->BaseItemCode;
    m.MainItemCode = r->MainItemCode;
    m.ItemCode = r->ItemCode;
    m.Pass14 = r->Pass14;
    o->CashShopUsePending = 1;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

uint8_t CashShopItemKind(int code)
{
    static constexpr int kKindTwo[] = {
        ItemCode(13, 43),  ItemCode(13, 45),  ItemCode(13, 59),  ItemCode(13, 62),  ItemCode(13, 63),
        ItemCode(13, 93),  ItemCode(13, 94),  ItemCode(13, 103), ItemCode(13, 104), ItemCode(13, 105),
        ItemCode(13, 116), ItemCode(13, 117), ItemCode(13, 118), ItemCode(13, 119), ItemCode(13, 120),
        ItemCode(13, 180), ItemCode(13, 181), ItemCode(14, 72),  ItemCode(14, 73),  ItemCode(14, 74),
        ItemCode(14, 75),  ItemCode(14, 76),  ItemCode(14, 77),  ItemCode(14, 97),  ItemCode(14, 98),
        ItemCode(14, 140),
    };
    return std::find(std::begin(kKindTwo), std::end(kKindTwo), code) != std::end(kKindTwo) ? 2 : 3;
}

void CGCashShopItemKind(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CashShopKindRequest>(packet, length, index, "CGCashShopItemKind");
    if (r == nullptr || !gObjIsUserIndex(index))
        return;
    GCKind a{};
    a.ItemCode = r->ItemCode;
    a.Kind = CashShopItemKind(r->ItemCode);
    SendRecord(index, a, 0x0F);
}

// ---- storage requests ---------------------------------------------------------------------------------------

void GDCashShopPointAdd(int index, uint32_t quellC, uint32_t quellP, uint32_t duziriPoint)
{
    SendPointChange(index, 0x30, quellC, quellP, duziriPoint);
}

void GDCashShopPointSubtract(int index, uint32_t quellC, uint32_t quellP, uint32_t duziriPoint)
{
    SendPointChange(index, 0x31, quellC, quellP, duziriPoint);
}

void GDCashShopItemDelete(int index, int32_t baseItemCode, int32_t mainItemCode)
{
    if (!gObjIsUserIndex(index))
        return;
    GDItemDelete m{};
    FillAccount(m.a, 0x33, sizeof(m), gObj[index]);
    m.BaseItemCode = baseItemCode;
    m.MainItemCode = mainItemCode;
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

namespace
{
// The list of storage 05 and 34 (C2: count at 19, entries of 8 bytes from 20) of the items at the positions.
// The item value is the item's serial: the storage service keys these rows by it.
std::vector<uint8_t> PeriodList(int index, uint8_t sub, bool withState, const std::vector<int>& positions)
{
    const OBJECT_DATA& o = gObj[index];
    const size_t count = std::min<size_t>(positions.size(), 255);
    std::vector<uint8_t> frame(sizeof(GDC2Account) + 1 + count * 8, 0);
    GDC2Account a{};
    FillAccount(a, sub, static_cast<uint16_t>(frame.size()), o);
    std::memcpy(frame.data(), &a, sizeof(a));
    frame[sizeof(a)] = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* entry = frame.data() + sizeof(a) + 1 + i * 8;
        const CItem& item = o.pInventory[positions[i]];
        if (withState)
        {
            PutLE32(entry, static_cast<uint32_t>(item.m_Serial));
            PutLE32(entry + 4, item.m_Period);
        }
        else
        {
            entry[0] = static_cast<uint8_t>(positions[i]);
            PutLE32(entry + 4, static_cast<uint32_t>(item.m_Serial));
        }
    }
    return frame;
}
} // namespace

void GDCashShopPeriodicItemReq(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    const std::vector<int> positions = PeriodPositions(o);
    std::vector<uint64_t> serials;
    for (int position : positions)
        serials.push_back(o.pInventory[position].m_Serial);
    g_CashShop.AskPeriodTimes(index, serials);
    if (positions.empty())
        return;
    const std::vector<uint8_t> frame = PeriodList(index, 0x05, false, positions);
    wsKestrinLink.SendPacket(frame.data(), static_cast<int>(frame.size()));
}

void GDCashShopPeriodicItemSave(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    std::vector<int> positions = PeriodPositions(o);
    std::erase_if(positions, [&](int position) {
        return g_CashShop.IsPeriodTimeUnloaded(index, o.pInventory[position].m_Serial);
    });
    if (positions.empty())
        return;
    const std::vector<uint8_t> frame = PeriodList(index, 0x34, true, positions);
    KestrinSaveSend(frame.data(), static_cast<int>(frame.size()), "");
}

void CCashShop::AskPeriodTimes(int index, const std::vector<uint64_t>& serials)
{
    if (serials.empty())
        unloadedPeriodTimes_.erase(index);
    else
        unloadedPeriodTimes_[index] = std::set<uint64_t>(serials.begin(), serials.end());
}

void CCashShop::PeriodTimeLoaded(int index, uint64_t serial)
{
    const auto user = unloadedPeriodTimes_.find(index);
    if (user == unloadedPeriodTimes_.end())
        return;
    user->second.erase(serial);
    if (user->second.empty())
        unloadedPeriodTimes_.erase(user);
}

bool CCashShop::IsPeriodTimeUnloaded(int index, uint64_t serial) const
{
    const auto user = unloadedPeriodTimes_.find(index);
    return user != unloadedPeriodTimes_.end() && user->second.count(serial) != 0;
}

// ---- storage answers ----------------------------------------------------------------------------------------

namespace
{
// A balance answer for its user: the balances it carries are kept. Null when it names no user of ours.
template <class T>
const T* KeepBalances(const uint8_t* frame, int size, const char* handler, OBJECT_DATA*& user)
{
    const auto* a = AnswerAs<T>(frame, size, handler);
    user = a != nullptr ? AnswerUser(a->a.Index, a->a.Account, handler) : nullptr;
    if (user == nullptr)
        return nullptr;
    USER_DATA& u = *user->lpUserData;
    u.QuellC = static_cast<int32_t>(a->QuellC);
    u.QuellP = static_cast<int32_t>(a->QuellP);
    u.DuziriPoint = static_cast<int32_t>(a->DuziriPoint);
    return a;
}
} // namespace

void DGCashShopPointRecv(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = nullptr;
    const auto* a = KeepBalances<DGPoint>(frame, size, "DGCashShopPointRecv", o);
    if (a == nullptr)
        return;
    o->CashShopPointPending = 0;
    GCPoint m{};
    m.QuellC = a->QuellC;
    m.QuellP = a->QuellP;
    m.DuziriPoint = a->DuziriPoint;
    SendRecord(o->m_Index, m, 0x01);
}

// The balances read again without opening the shop: kept, nothing is shown.
void DGCashShopRecievePointRecv(const uint8_t* frame, int size)
{
    OBJECT_DATA* o = nullptr;
    KeepBalances<DGPointRefresh>(frame, size, "DGCashShopRecievePointRecv", o);
}

void DGCashShopItemBuyRecv(const uint8_t* frame, int size)
{
    const auto* a = AnswerAs<DGBuy>(frame, size, "DGCashShopItemBuyRecv");
    if (a == nullptr)
        return;
    OBJECT_DATA* o = AnswerUser(a->r.a.Index, a->r.a.Account, "DGCashShopItemBuyRecv");
    if (o == nullptr)
        return;
    Order order;
    order.packageMainIndex = a->r.PackageMainIndex;
    order.productMainIndex = a->r.ProductMainIndex;
    order.itemCode = a->r.ItemCode;
    order.storageResult = a->r.Pad17[0];
    order.balances[0] = a->QuellC;
    order.balances[1] = a->QuellP;
    order.balances[2] = a->DuziriPoint;
    order.boxCount = a->BoxCount;
    SettleOrder(*o, order);
}

void DGCashShopItemGiftRecv(const uint8_t* frame, int size)
{
    const auto* a = AnswerAs<DGGift>(frame, size, "DGCashShopItemGifRecv");
    if (a == nullptr)
        return;
    OBJECT_DATA* o = AnswerUser(a->r.a.Index, a->r.a.Account, "DGCashShopItemGifRecv");
    if (o == nullptr)
        return;
    Order order;
    order.gift = true;
    order.packageMainIndex = a->r.PackageMainIndex;
    order.productMainIndex = a->r.ProductMainIndex;
    order.storageResult = a->r.Pad19;
    order.balances[0] = a->QuellC;
    order.balances[1] = a->QuellP;
    order.balances[2] = a->DuziriPoint;
    order.boxCount = a->BoxCount;
    order.receiverAccount = a->ReceiverAccount;
    order.giftText = a->r.Text;
    SettleOrder(*o, order);
}

void DGCashShopItemNumRecv(const uint8_t* frame, int size)
{
    const auto* a = AnswerAs<DGListHead>(frame, size, "DGCashShopItemNumRecv");
    if (a == nullptr)
        return;
    OBJECT_DATA* o = AnswerUser(a->a.Index, a->a.Account, "DGCashShopItemNumRecv");
    if (o == nullptr)
        return;
    o->CashShopListPending = 0;
    if (a->Result != 0)
        return;
    const uint32_t entries = std::min<uint32_t>(+a->Entries, 9);
    if (size < static_cast<int>(sizeof(DGListHead) + entries * sizeof(DGStoredItem)))
    {
        gLog.LogAddColor(LOG_RED, "[DGCashShopItemNumRecv] answer of %d bytes is shorter than its %u rows", size,
                         entries);
        return;
    }
    const uint32_t pages = a->Items == 0 ? 0 : (a->Items - 1) / 9 + 1;
    uint32_t page = a->Page;
    if (page == 0 && a->Items != 0)
        page = 1;
    if (page > pages)
        page = pages;
    GCBoxCount count{};
    count.Items = static_cast<uint16_t>(a->Items);
    count.Entries = static_cast<uint16_t>(entries);
    count.Page = static_cast<uint16_t>(page);
    count.Pages = static_cast<uint16_t>(pages);
    SendRecord(o->m_Index, count, 0x06);
    const auto* rows = reinterpret_cast<const DGStoredItem*>(frame + sizeof(DGListHead));
    for (uint32_t i = 0; i < entries; ++i)
    {
        const DGStoredItem& row = rows[i];
        GCBoxGift m{};
        m.item.BaseItemCode = row.BaseItemCode;
        m.item.MainItemCode = row.MainItemCode;
        m.item.PackageMainIndex = row.PackageMainIndex;
        m.item.ProductBaseIndex = row.ProductBaseIndex;
        m.item.ProductMainIndex = row.ProductMainIndex;
        m.item.CoinValue = row.CoinValue;
        m.item.ProductType = row.ProductType;
        if (a->Kind == CASHSHOP_BOX_OWN)
            SendRecord(o->m_Index, m.item, 0x0D);
        else if (a->Kind == CASHSHOP_BOX_GIFT)
        {
            std::memcpy(m.SenderName, row.GiftName, sizeof(m.SenderName));
            std::memcpy(m.Text, row.GiftText, sizeof(m.Text));
            m.item.h.set(kClientHead, 0x0E, sizeof(m));
            ClientPacketSend(o->m_Index, &m, sizeof(m));
        }
    }
}

void DGCashShopItemUseRecv(const uint8_t* frame, int size)
{
    constexpr int kUsed = static_cast<int>(offsetof(DGUse, Row) + offsetof(DGStoredItem, Pad244));
    const auto* a = size >= kUsed ? reinterpret_cast<const DGUse*>(frame) : nullptr;
    if (a == nullptr)
    {
        gLog.LogAddColor(LOG_RED, "[DGCashShopItemUseRecv] answer of %d bytes is shorter than its %d", size, kUsed);
        return;
    }
    OBJECT_DATA* o = AnswerUser(a->a.Index, a->a.Account, "DGCashShopItemUseRecv");
    if (o == nullptr)
        return;
    o->CashShopUsePending = 0;
    const int index = o->m_Index;
    const CASHSHOP_PRODUCT* p = a->Result == 0 ? g_CashShop.FindProductByMainIndex(a->Row.ProductMainIndex) : nullptr;
    if (p == nullptr || !IsValidItemCode(p->ItemIndex))
        return SendResult(index, 0x0B, 1);
    if (!CCashShop::CheckItemRequirement(o, p->ItemIndex))
    {
        gLog.LogAdd("[ItemShop][Bug Tracker] [%s][%s] Cannot use this item: (%s)", o->AccountID, o->Name,
                    ItemAttribute[p->ItemIndex].Name);
        return SendResult(index, 0x0B, 2);
    }
    if (DeliverProduct(*o, *p) != 0)
        return SendResult(index, 0x0B, 1);
    LogProduct("CashShopItemUse", *o, *p);
    SendResult(index, 0x0B, 0);
    GDCashShopItemDelete(index, a->Row.BaseItemCode, a->Row.MainItemCode);
    gObjCalCharacter.Recalculate(*o);
}

void DGCashShopPeriodicItemRecv(const uint8_t* frame, int size)
{
    const auto* a = AnswerAs<GDC2Account>(frame, size, "DGCashShopPeriodicItemRecv");
    if (a == nullptr || size < static_cast<int>(sizeof(GDC2Account)) + 1)
        return;
    OBJECT_DATA* o = AnswerUser(a->Index, a->Account, "DGCashShopPeriodicItemRecv");
    if (o == nullptr || o->pInventory == nullptr)
        return;
    const int count = frame[sizeof(GDC2Account)];
    if (size < static_cast<int>(sizeof(GDC2Account)) + 1 + count * static_cast<int>(sizeof(DGPeriodicEntry)))
    {
        gLog.LogAddColor(LOG_RED, "[DGCashShopPeriodicItemRecv] answer of %d bytes is shorter than its %d entries",
                         size, count);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        DGPeriodicEntry e{};
        std::memcpy(&e, frame + sizeof(GDC2Account) + 1 + i * sizeof(DGPeriodicEntry), sizeof(e));
        if (e.Position > kInventoryLast)
            continue;
        CItem& item = o->pInventory[e.Position];
        if (!item.IsItem() || static_cast<int32_t>(item.m_Serial) != e.Value || (item.m_Period & 3) != 3)
            continue;
        if (e.Unread != 0)
        {
            gLog.LogAddColor(LOG_RED,
                             "[CashShop] [%s][%s] periodic item time [Pos:%d][Serial:%d] could not be read by the "
                             "storage service: not loaded",
                             o->AccountID, o->Name, +e.Position, e.Value);
            continue;
        }
        g_CashShop.PeriodTimeLoaded(o->m_Index, item.m_Serial);
        item.m_Period = e.State;
        GCPeriodState m{};
        m.ItemCode = static_cast<uint16_t>(item.m_Code);
        m.Position = e.Position;
        m.State = e.State;
        SendRecord(o->m_Index, m, 0x12);
    }
}

// ---- hooks --------------------------------------------------------------------------------------------------

void CCashShop::SendShopSettings(int index)
{
    if (!ShopEnabled() || !gObjIsUserIndex(index))
        return;
    const uint8_t enabled[4] = {0xC1, 0x04, kClientHead, 0x00};
    ClientPacketSend(index, enabled, sizeof(enabled));
    GCVersions script{};
    GCVersions banner{};
    for (int i = 0; i < 3; ++i)
    {
        script.Version[i] = static_cast<uint16_t>(gConfigArdo.CashShopScriptVersion[i]);
        banner.Version[i] = static_cast<uint16_t>(gConfigArdo.CashShopBannerVersion[i]);
    }
    SendRecord(index, script, 0x0C);
    SendRecord(index, banner, 0x15);
}

void CCashShop::RemoveExpiredPeriodItems()
{
    const int first = ObjectFirstUserIndex();
    const int count = ObjectTableCount();
    cleanInventories_.resize(static_cast<size_t>(std::max(count - first, 0)));
    for (int index = first; index < count; ++index)
    {
        OBJECT_DATA& o = gObj[index];
        if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.CloseCount > 0)
            continue;
        // Read before the look: a write during it makes the next second look again.
        const uint64_t writes = gExpiredPeriodWrites.load(std::memory_order_relaxed);
        CleanInventory& clean = cleanInventories_[static_cast<size_t>(index - first)];
        if (clean.inventory == o.pInventory && clean.inventory != nullptr && clean.writes == writes)
            continue;
        for (int position : PeriodPositions(o))
        {
            gObjInventoryDeleteItem(index, position);
            GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
            GCInventoryItemOneSend(index, position);
        }
        clean = {o.pInventory, writes};
    }
}
