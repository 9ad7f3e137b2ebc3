#pragma once
// The reward storage: items a player takes into his inventory later, kept by the storage service (head 4F);
// the user's record holds a copy of both storages, loaded at character load.
#include "world/data/economy/vuziruv_case_item.h"

#include <cstdint>

struct OBJECT_DATA;
struct VUZIRUV_CASE_ENTRY;
class CItem;

class CVuziruvCase
{
public:
    virtual ~CVuziruvCase() = default;

    // At character load: the loaded flag drops and the list is asked for.
    void GDReqLoadList(int index);
    // Asks the storage service to add the item to the user's reward storage, to expire that many days from now;
    // nothing while the storage is not loaded or for a storage type other than 1 or 2.
    void GDReqAddItemToStorage(int index, const VUZIRUV_CASE_ITEM& item, int expireDays);
    // Client 4F 02 and 4F 05.
    void CGReqUseItem(const uint8_t* packet, int length, int index);
    void CGReqOpen(int index);
    // Every 100 ms: the expired entries of the playing users leave both storages.
    void CheckExpiredItems();

    // The item of a stored row, as the list and the add answers build it.
    static CItem BuildItem(const VUZIRUV_CASE_ITEM& row);
    // The first free entry of the storage type (1 or 2), null when it is full.
    static VUZIRUV_CASE_ENTRY* FreeEntry(OBJECT_DATA& o, int storageType);
};

extern CVuziruvCase g_VuziruvCase;

// A reward record that carries the item as it is (code, level, options, socket bonus).
VUZIRUV_CASE_ITEM VuziruvCaseItemOf(const CItem& item, uint8_t storageType, uint8_t rewardSource);
