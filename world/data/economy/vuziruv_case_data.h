#pragma once
// The reward storage's copy in a user's record: two storages of 50 entries, loaded at character load.
#include "world/data/items/item.h"

#include <cstdint>

constexpr int VUZIRUV_CASE_STORAGES = 2;
constexpr int VUZIRUV_CASE_ENTRIES = 50;

struct VUZIRUV_CASE_ENTRY
{
    uint8_t StorageType = 0; // 0 a free entry, else 1 or 2
    uint8_t RewardSource = 0;
    uint32_t ItemGUID = 0;
    CItem Item;
    int32_t AuthCode = 0;
    uint32_t ReceiveTime = 0;
    uint32_t ExpireTime = 0;

    void Clear() { *this = VUZIRUV_CASE_ENTRY{}; }
};
