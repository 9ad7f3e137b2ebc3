#pragma once
// The cash shop's client requests (head D2) and its storage requests (head 18 of the storage service).
// Every purchase asks the storage service for the current balances and box count, and decides on that answer.
#include <cstdint>

constexpr int CASHSHOP_BOX_LIMIT = 45;
constexpr uint8_t CASHSHOP_BOX_OWN = 83;  // 'S': the user's own purchases
constexpr uint8_t CASHSHOP_BOX_GIFT = 71; // 'G': gifts received
constexpr uint8_t CASHSHOP_WINDOW_KIND = 18;

// Client handlers (D2 01, 02, 03, 04, 05, 0B, 0F).
void CGCashShopPointReq(const uint8_t* packet, int length, int index);
// Asks the storage service for the balances (at log-in and on the client's request); one at a time.
void GDReqCashShopPoint(int index);
void CGCashShopOpen(const uint8_t* packet, int length, int index);
void CGCashShopItemBuy(const uint8_t* packet, int length, int index);
void CGCashShopItemGift(const uint8_t* packet, int length, int index);
void CGCashShopItemList(const uint8_t* packet, int length, int index);
void CGCashShopItemUse(const uint8_t* packet, int length, int index);
void CGCashShopItemKind(const uint8_t* packet, int length, int index);

// Storage requests.
void GDCashShopPointAdd(int index, uint32_t quellC, uint32_t quellP, uint32_t duziriPoint);
void GDCashShopPointSubtract(int index, uint32_t quellC, uint32_t quellP, uint32_t duziriPoint);
void GDCashShopItemDelete(int index, int32_t baseItemCode, int32_t mainItemCode);
// At character load: the time-limited cash items of the inventory (nothing is sent when there is none).
void GDCashShopPeriodicItemReq(int index);
// At every character save.
void GDCashShopPeriodicItemSave(int index);

// The kind the item-kind query (D2 0F) answers: 2 or 3.
uint8_t CashShopItemKind(int code);
