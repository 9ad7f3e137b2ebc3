// The companion inventory: one position an item, positions 0 and 1 the active companions, with the period
// records of time-limited companions kept by the companion system.
#include "world/items/pexi_inventory.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "world/economy/pexi_system.h"
#include "world/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/items/inventory_object.h"
#include "world/items/item.h"
#include "world/items/item_attribute.h"
#include "world/items/item_encoding.h"
#include "world/items/working_copy_repair.h"
#include "world/objects/map_item.h"
#include "world/protocol/companion_inventory_senders.h"

namespace
{
constexpr uint8_t kExpiredMark = 0x10; // in the socket bonus byte of a companion
constexpr int kTimelessRank4Code = 8669; // 16,477
constexpr int kPexiKind = 12;

// The pairs that may not stand side by side, the second also in its base form.
constexpr int kExclusivePairs[][2] = {{7119, 7110}, {7120, 7112}};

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

bool Expired(const CItem& item)
{
    return (item.m_SocketBonus & kExpiredMark) != 0;
}

bool ExclusivePair(int a, int b)
{
    for (const auto& pair : kExclusivePairs)
    {
        const int base = g_PexiSystem.GetBasePexiCode(pair[1]);
        for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}})
            if (x == pair[0] && (y == pair[1] || (base != -1 && y == base)))
                return true;
    }
    return false;
}

// 0 when the moving companion may stand beside the one in the other active slot, else the refusal.
int ActiveSlotConflict(const CItem& moving, const CItem& other)
{
    const int f = moving.m_Code;
    const int d = other.m_Code;
    if (d == f)
        return GRID_NO_PLACE;
    const int evolved = g_PexiSystem.GetEvolvedPexiCode(d);
    if (f == (evolved == -1 ? g_PexiSystem.GetBasePexiCode(d) : evolved))
        return GRID_NO_PLACE;
    if (g_PexiSystem.GetPexiRank(d) == 4 && g_PexiSystem.GetPexiRank(f) == 4 && !Expired(moving) &&
        !Expired(other) && f != kTimelessRank4Code && d != kTimelessRank4Code)
        return PEXI_RANK_CONFLICT;
    return ExclusivePair(f, d) ? GRID_NO_PLACE : 0;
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
    if (!g_PexiSystem.IsPexiSpecialItem(code))
        return position;
    if (g_PexiSystem.IsSetPeriodPexi(code))
    {
        if (expiry == -1)
        {
            placed.m_SocketBonus |= kExpiredMark;
            GCPexiInventoryListSend(aIndex);
            GCPexiPeriodListSend(aIndex);
        }
        else if (expiry > 0)
        {
            g_PexiSystem.AddPexiItemPeriod(user, code, placed.m_Serial, expiry);
            g_PexiSystem.GDReqPexiPeriodInsert(user, code, placed.m_Serial, expiry - platform::Now(), expiry);
        }
        else
        {
            g_PexiSystem.AddPexiItemPeriod(user, code, placed.m_Serial, 0);
            const int64_t period = g_PexiSystem.GetPexiPeriodSeconds(code);
            g_PexiSystem.GDReqPexiPeriodInsert(user, code, placed.m_Serial, period, platform::Now() + period);
        }
    }
    else if (!g_PexiSystem.CheckPexiOptionDate(code))
        g_PexiSystem.SetPexiItemAddPeriodData(user, code, placed.m_Serial);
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
    g_PexiSystem.ClearPexiPeriodEntry(user, item.m_Code, item.m_Serial);
    if (g_PexiSystem.IsSetPeriodPexi(item.m_Code))
    {
        gLog.LogAdd("[PexiInventoryDeleteItem] PexiPeriod Item Info Expire..!");
        GDReqPexiPeriodDelete(user, item.m_Code, item.m_Serial);
    }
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
        if (!g_PexiSystem.IsPexiSpecialItem(box[source].m_Code))
            return GRID_NO_PLACE;
        for (int slot = 0; slot < PEXI_ACTIVE_SLOTS; ++slot)
        {
            if (slot == source || !g_PexiSystem.IsPexiSpecialItem(box[slot].m_Code))
                continue;
            if (const int refusal = ActiveSlotConflict(box[source], box[slot]))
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
    g_PexiSystem.EquipPexi(aIndex, target, source);
    GCPexiEquipmentChangeSend(aIndex, 0);
    return PEXI_MOVED;
}
