#pragma once
// The buy-back of items sold to NPC shops: the last five eligible sales of a character stay in a list with a
// buy-back price and an expiry, kept by the storage service with the character.
#include "world/data/economy/restore_item_data.h"

#include <cstdint>

struct OBJECT_DATA;

constexpr int RESTORE_ITEM_EXPIRE_SECONDS = 86340;
constexpr int RESTORE_ITEM_RECORD_BYTES = 46;

// Answers of the restore request (C1 05 6F 02).
enum RestoreItemResult : uint8_t
{
    RESTORE_DONE = 0,
    RESTORE_NO_ZEN = 1,
    RESTORE_NO_ROOM = 2,
    RESTORE_EXPIRED = 3,
    RESTORE_REFUSED = 0xFE,
    RESTORE_TRANSACTION = 0xFF,
};

class CRestoreSoldItem
{
public:
    virtual ~CRestoreSoldItem() = default;

    // -3 bad position, -1 not in a shop, -2 list open, -4 no slot, 1 period item, 0 not eligible, 2 kept,
    // 3 kept and a pentagram item (pentagram set to 1).
    int RegisterSoldItem(int index, int position, uint32_t sellMoney, int& pentagram);
    // -2 bad position, -3 empty, 2 period item, -4 unknown code, 0 not eligible, 1 eligible.
    int IsRestorableItem(int index, int position) const;
    void SendRestoreItemList(int index, int refresh);
    void CloseRestoreItemList(int index);
    void RestoreItem(int index, int slot, int32_t timeKey, uint32_t price, int code);
    // The count an entry shows: a stack's size, a bundle's 10/20/30, 1, or -1.
    static int GetItemCount(const CItem& item);
    static uint32_t BuyBackPrice(uint32_t sellMoney);
};

extern CRestoreSoldItem g_RestoreSoldItem;
// The buy-back feature flag, set on with the server data.
extern bool gRestoreItemFeature;

// Client 6F 00 / 01 / 02.
void CGReqRestoreItemList(const uint8_t* packet, int length, int index);
void CGReqCloseRestoreItemList(const uint8_t* packet, int length, int index);
void CGReqRestoreItem(const uint8_t* packet, int length, int index);
// Storage: the load with the character, its answer, the save with the character.
void GDReqLoadRestoreItemListInven(int index);
void DGAnsRestoreItemListInfo(const uint8_t* frame, int size);
bool GDReqSaveRestoreItemListInven(int index);
// One stored record (46 bytes) of a buy-back record and back.
void RestoreRecordEncode(uint8_t* out, const RESTORE_ITEM_DATA& record);
