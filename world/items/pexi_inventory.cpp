// The companion inventory: one position an item, positions 0 and 1 the active companions, with the period
// records of time-limited companions kept by the companion system.
#include "world/items/pexi_inventory.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/items/companion_kinds.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/working_copy_repair.h"
#include "world/objects/map_item.h"
#include "world/wire/client/companion_inventory_senders.h"

namespace
{
constexpr int kPexiKind = 12;

OBJECT_DATA* PexiUser(int aIndex)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    return user != nullptr && user->pPexiInventory != nullptr ? user : nullptr;
}

bool InBox(int position)
{
    return position >= 0 && position < PEXI_INVENTORY_POSITIONS;
}

bool IsActive(int position)
{
    return position >= 0 && position < PEXI_ACTIVE_SLOTS;
}

} // namespace

bool gObjFixPexiInventoryPointer(int aIndex)
{
    static constexpr WorkingCopy kPexiInventory = {"Pexi ", &OBJECT_DATA::pPexiInventory,
                                                   &OBJECT_DATA::PexiInventory1, &OBJECT_DATA::PexiInventory2,
                                                   PEXI_INVENTORY_POSITIONS, nullptr, nullptr};
    return RepairWorkingCopy(aIndex, kPexiInventory);
}

int gObjPexiInventoryFindFreeSlot(int aIndex)
{
    const OBJECT_DATA* user = PexiUser(aIndex);
    if (user == nullptr)
        return GRID_NO_PLACE;
    for (int position = PEXI_ACTIVE_SLOTS; position < PEXI_INVENTORY_POSITIONS; ++position)
        if (!user->pPexiInventory[position].IsItem())
            return position;
    return GRID_NO_PLACE;
}

int gObjPexiInventoryInsertItemPos(int aIndex, const CItem& item, int position)
{
    OBJECT_DATA* user = PexiUser(aIndex);
    if (user == nullptr || !InBox(position) || user->pPexiInventory[position].IsItem() || !item.IsItem())
        return GRID_NO_PLACE;
    user->pPexiInventory[position] = item;
    return position;
}

int gObjPexiInventoryInsertItem(int aIndex, const CItem& item, int64_t expiry)
{
    OBJECT_DATA* user = PexiUser(aIndex);
    const int position = gObjPexiInventoryFindFreeSlot(aIndex);
    if (user == nullptr || position == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    CItem& placed = user->pPexiInventory[position];
    placed = item;
    const int code = placed.m_Code;
    if (!IsCompanionCode(code))
        return position;
    gMomentCompanionPlaced.Raise(aIndex, *user, placed, expiry);
    return position;
}

int gObjPexiInventoryInsertMapItem(int aIndex, const CMapItem& groundItem)
{
    if (!groundItem.IsItem())
        return GRID_NO_PLACE;
    CItem item;
    item.m_Level = groundItem.m_Level;
    item.m_Durability = groundItem.m_Durability;
    item.Build(groundItem.m_Code, groundItem.m_SkillFlag, groundItem.m_LuckFlag, groundItem.m_OptionLevel,
               groundItem.m_Excellent, groundItem.m_SetOption, groundItem.m_Option380, groundItem.m_Socket,
               groundItem.m_SocketBonus, 0);
    item.m_Serial = groundItem.m_Serial;
    return gObjPexiInventoryInsertItem(aIndex, item, 0);
}

bool PexiInventoryDeleteItem(int aIndex, int position)
{
    OBJECT_DATA* user = PexiUser(aIndex);
    if (user == nullptr || !InBox(position))
        return true;
    CItem& item = user->pPexiInventory[position];
    gMomentCompanionDeleted.Raise(*user, item);
    item.Clear();
    return true;
}

int gObjPexiInventoryMoveItem(int aIndex, int source, int target, uint8_t* itemInfo)
{
    OBJECT_DATA* user = PexiUser(aIndex);
    if (user == nullptr || !InBox(source) || !InBox(target))
        return GRID_NO_PLACE;
    if (source == target)
    {
        gLog.LogAdd("error : %d", __LINE__);
        return GRID_NO_PLACE;
    }
    CItem* box = user->pPexiInventory;
    if (!box[source].IsItem() || box[target].IsItem())
        return GRID_NO_PLACE;
    if (IsActive(target))
    {
        if (!IsCompanionCode(box[source].m_Code))
            return GRID_NO_PLACE;
        for (int slot = 0; slot < PEXI_ACTIVE_SLOTS; ++slot)
        {
            if (slot == source || !IsCompanionCode(box[slot].m_Code))
                continue;
            if (const int refusal = gMomentCompanionSlotConflict.Ask(box[source], box[slot]).value_or(0))
                return refusal;
        }
    }
    box[target] = box[source];
    box[source].Clear();
    if (itemInfo != nullptr)
        ItemInfoEncode(itemInfo, box[target]);
    if (!IsActive(source) && !IsActive(target))
        return PEXI_MOVED;
    const int code = box[target].m_Code;
    if (ItemAttribute[code].KindA != kPexiKind || ItemAttribute[code].KindB == 0)
        return GRID_NO_PLACE;
    gMomentCompanionEquipped.Raise(aIndex, target, source);
    GCPexiEquipmentChangeSend(aIndex, 0);
    return PEXI_MOVED;
}
