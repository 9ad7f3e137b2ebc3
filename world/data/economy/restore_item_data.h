#pragma once
// One record of a character's buy-back list: a sold item, its buy-back price and expiry.
#include "world/data/items/item.h"

#include <cstdint>

constexpr int RESTORE_ITEM_SLOTS = 5;

struct RESTORE_ITEM_DATA
{
    uint8_t btForceExpire = 0; // only from the stored list
    uint8_t btExpired = 0;
    uint32_t dwPrice = 0;
    int64_t tExpire = 0;   // seconds since 1970 (UTC)
    CItem Item;            // empty: code -1
    int32_t dwTimeKey = 0; // the seconds left the last list showed; a restore must echo it

    void Clear() { *this = RESTORE_ITEM_DATA{}; }
};
