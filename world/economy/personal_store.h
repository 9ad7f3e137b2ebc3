#pragma once
// Personal shops: a player sells items of his inventory's shop band (positions 204-235) to others under a
// title; prices in zen and jewels, the shop list shown to a buyer, the once-a-second pass that tells every
// player which shops around him are open, the stored prices, the purchase and the search over the towns.
#include <cstdint>

struct OBJECT_DATA;

// Results of the purchase answer (C1 14 3F 06).
enum PShopBuyResult : uint8_t
{
    PSHOP_BUY_DONE = 1,
    PSHOP_BUY_UNUSABLE = 2,
    PSHOP_BUY_NOT_OPEN = 3,
    PSHOP_BUY_BUSY = 4,
    PSHOP_BUY_POSITION = 5,
    PSHOP_BUY_NO_PRICE = 6,
    PSHOP_BUY_NO_ZEN = 7,
    PSHOP_BUY_NO_ROOM = 8,
    PSHOP_BUY_BLOCKED = 9,
    PSHOP_BUY_NO_BLESS = 11,
    PSHOP_BUY_NO_SOUL = 12,
    PSHOP_BUY_NO_CHAOS = 13,
    PSHOP_BUY_SELLER_FULL = 17,
    PSHOP_BUY_CHANGED = 18,
};

constexpr int PSHOP_TITLE_LENGTH = 36;

class CPersonalStore
{
public:
    virtual ~CPersonalStore() = default;

    // Client requests (head 3F).
    static void SetItemPriceRecv(const uint8_t* packet, int length, int index);
    static void OpenShopRecv(const uint8_t* packet, int length, int index);
    static void CloseShop(int index);
    static void BuyListRecv(const uint8_t* packet, int length, int index);
    static void BuyItemRecv(const uint8_t* packet, int length, int index);
    static void StopViewing(int index);
    // EC 31: the open shops of the towns, all or those offering one item code.
    static void SearchShopsRecv(const uint8_t* packet, int length, int index);

    static void SendCloseResult(int index);
    static void SendBuyList(int recipient, int seller, uint8_t result, bool refresh);
    static void SendBuyResult(int buyer, int seller, uint8_t result, int position);
    static void SendTitle(int index);
    // Frees the grid cells of a shop-band or bag item (8 columns, bands of the bag, the expansions and the shop).
    static void ClearItemGridCells(int index, int position, int width, int height);

    // The pass of timer 101: what comes before the pass over all objects, the pass over one object, and
    // what follows the pass over all of them.
    static void ViewportPassBegin();
    static void ViewportPass(int index);
    static void ViewportPassDone();
    // The whole pass over the objects of the table (their count): those on personal-shop maps.
    static void ViewportPassAll(int count);
    // Non-zero where personal shops may be opened.
    static uint8_t MapPermission(int map);

    // Stored prices: the request with the character load, the answer, the save when a shop opens.
    static void RequestStoredPrices(int index);
    static void DGStoredPricesRecv(const uint8_t* frame, int size);
    static void SaveStoredPrices(int index);
    static void SendPriceList(int index);

    // The walk of the search: the matches of the towns in index order (itemCode -1: every open shop).
    static bool ShopHasItem(const OBJECT_DATA& seller, int itemCode);
};

// The storage answer of the stored prices (C2 E9).
void DGAnsPShopItemValueInfo(const uint8_t* frame, int size);
