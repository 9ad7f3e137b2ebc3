#pragma once
// The tests every personal-shop request makes of its requester and seller.
#include "world/items/inventory.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/objects/buff_operations.h"

namespace pshop
{
constexpr int kBuffDuelWatch = 98;
constexpr const char* kSource = "PersonalStore.cpp";

inline bool Playing(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING;
}

using rules::IsUser;

// the close countdown runs
inline bool Closing(const OBJECT_DATA& o)
{
    return o.CloseCount >= 0;
}

inline bool ItemsBlocked(const OBJECT_DATA& o)
{
    return (o.PenaltyMask & (4 | 8)) != 0;
}

inline bool IsBattlefieldParticipant(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->BattlefieldRegistered != 0;
}

inline bool IsBotSeller(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->IsBot != 0;
}

// A seller is a user, or a shop bot: bots take their slots in the monster range.
inline bool IsSellerIndex(int index)
{
    return gObjIsUserIndex(index) || (gObjIndexInRange(index) && IsBotSeller(gObj[index]));
}

// Duelling (text 313) or watching a duel (text 314): the user is told and the request ends.
inline bool RefusedByDuel(OBJECT_DATA& o)
{
    if (o.DuelPartner >= 0)
    {
        WorldNoticeText(o.m_Index, 313);
        return true;
    }
    if (gObjHasBuffEffect(&o, kBuffDuelWatch))
    {
        WorldNoticeText(o.m_Index, 314);
        return true;
    }
    return false;
}

// The object's cell is a safe zone; a cell outside its map is not.
inline bool OnSafeCell(const OBJECT_DATA& o)
{
    return IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0;
}

inline bool InShopBand(int position)
{
    return position >= INVENTORY_SHOP_START && position < INVENTORY_SHOP_END;
}

// The most jewels of a kind a price may ask: an item keeps each count in 16 signed bits.
constexpr int kMaxJewelPrice = 32767;

// A jewel count of the item's price, read as the count it is (-1 marks an item never priced).
inline int JewelPrice(const CItem& item, int kind)
{
    const int16_t stored = item.m_ShopJewelPrice[kind];
    return stored == -1 ? 0 : static_cast<uint16_t>(stored);
}

inline bool HasShopPrice(const CItem& item)
{
    return item.m_ShopPrice > 0 || JewelPrice(item, 0) > 0 || JewelPrice(item, 1) > 0 || JewelPrice(item, 2) > 0;
}
} // namespace pshop
