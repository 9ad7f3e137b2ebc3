// The event inventory: an 8 x 4 grid of event items with a saved and a transaction copy, moves and stack
// merges inside it, the stacks a picked-up event item joins, and the moves to and from the trade box.
#include "world/items/event_inventory.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/item_stack.h"
#include "world/items/trade_box.h"
#include "world/items/working_copy_repair.h"
#include "world/objects/inventory_operations.h"
#include "world/wire/client/event_inventory_senders.h"
#include "world/wire/client/trade_senders.h"
#include "world/wire/item_create.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSource = "user";
constexpr int kTokenCode = 7383;   // 14,215: a full stack becomes
constexpr int kTokenResult = 7384; // 14,216
constexpr uint16_t kToEventInventory = 226;

OBJECT_DATA* EventUser(int aIndex)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    return user != nullptr && user->pEventInventory != nullptr && user->pEventInventoryMap != nullptr ? user
                                                                                                       : nullptr;
}

bool InBox(int position)
{
    return position >= 0 && position < EVENT_INVENTORY_POSITIONS;
}

int Count(const CItem& item)
{
    return static_cast<int>(item.m_Durability);
}

// C1 06 4D 04: a slot of the event inventory was used up (flag 1) or emptied (0).
void SendSlotUsed(int aIndex, int position, int flag)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0x4D, 0x04, static_cast<uint8_t>(position), static_cast<uint8_t>(flag)};
    ClientPacketSend(aIndex, frame, sizeof(frame));
}

void ClearSlot(int aIndex, OBJECT_DATA& user, int position)
{
    gObjEventInventoryMapSet(aIndex, position, GRID_FREE);
    user.pEventInventory[position].Clear();
}

void LogSerialZeroTrade(const OBJECT_DATA& user, const CItem& item, int position)
{
    NoticeSendToUser(user.m_Index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(259));
    gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [Trade] (%s)(%s) Item(%s) Pos(%d)", user.AccountID, user.Name,
                ItemAttribute[item.m_Code].Name, position);
}

enum class Merge
{
    NotAMerge, // the target is empty: a plain move follows
    NoStack,   // the two items do not stack
    Refused,
    Done,      // the source is used up
    Partial,   // the source keeps a rest
};

// The merge of S onto T (both working event positions).
Merge StackMerge(int aIndex, OBJECT_DATA& user, int source, int target, uint8_t& sourceChanged,
                 uint8_t& targetChanged)
{
    CItem& s = user.pEventInventory[source];
    CItem& t = user.pEventInventory[target];
    if (!t.IsItem())
        return Merge::NotAMerge;
    if (!IsEventInventoryItem(s.m_Code) || !IsEventInventoryItem(t.m_Code))
        return Merge::NoStack;
    const int overlap = GetItemOverlap(s.m_Code);
    if (overlap == 0 || s.m_Code != t.m_Code || s.m_Level != t.m_Level || Count(t) >= overlap)
        return Merge::Refused;
    const int moved = std::min(Count(s), overlap - Count(t));
    t.m_Durability += static_cast<float>(moved);
    s.m_Durability -= static_cast<float>(moved);
    if (t.m_Code == kTokenCode && Count(t) >= overlap)
    {
        t.m_Durability -= static_cast<float>(overlap);
        if (Count(t) == 0)
        {
            ClearSlot(aIndex, user, target);
            SendSlotUsed(aIndex, target, 1);
            targetChanged = 0;
        }
        else
            targetChanged = 1;
        ItemCreate(aIndex, kToEventInventory, static_cast<uint8_t>(user.X), static_cast<uint8_t>(user.Y),
                   kTokenResult, static_cast<uint8_t>(s.m_Level), 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0xFF);
    }
    sourceChanged = 1;
    if (Count(s) <= 0)
    {
        ClearSlot(aIndex, user, source);
        SendSlotUsed(aIndex, source, 0);
        return Merge::Done;
    }
    return Merge::Partial;
}
} // namespace

bool IsEventInventoryItem(int code)
{
    return IsValidItemCode(code) && ItemAttribute[code].KindA == EVENT_ITEM_KIND;
}

bool gObjFixEventInventoryPointer(int aIndex)
{
    static constexpr WorkingCopy kEventInventory = {
        "Event ", &OBJECT_DATA::pEventInventory, &OBJECT_DATA::EventInventory1, &OBJECT_DATA::EventInventory2,
        EVENT_INVENTORY_POSITIONS, &OBJECT_DATA::pEventInventoryMap, &OBJECT_DATA::EventInventoryMap1};
    return RepairWorkingCopy(aIndex, kEventInventory);
}

void gObjEventInventoryMapFill(int aIndex, int position, int width, int height, uint8_t value)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr)
        return;
    const int row = position / GRID_COLUMNS;
    const int column = position % GRID_COLUMNS;
    for (int r = row; r < row + height; ++r)
    {
        for (int c = column; c < column + width; ++c)
        {
            if (r < 0 || r >= CHAOS_BOX_ROWS || c < 0 || c >= GRID_COLUMNS)
            {
                gLog.LogAdd("error %s %d", kSource, __LINE__);
                return;
            }
            user->pEventInventoryMap[r * GRID_COLUMNS + c] = value;
        }
    }
}

void gObjEventInventoryMapSet(int aIndex, int position, uint8_t value)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr || !InBox(position))
        return;
    int width, height;
    ItemArea(user->pEventInventory[position].m_Code, width, height);
    if (position % GRID_COLUMNS + width > GRID_COLUMNS || position / GRID_COLUMNS + height > CHAOS_BOX_ROWS)
        return;
    gObjEventInventoryMapFill(aIndex, position, width, height, value);
}

int gObjEventInventoryCheckArea(int aIndex, int x, int y, int width, int height)
{
    const OBJECT_DATA* user = EventUser(aIndex);
    return user != nullptr ? EventGridCheckArea(user->pEventInventoryMap, x, y, width, height) : GRID_NO_PLACE;
}

bool gObjEventInventoryHasRoom(int aIndex, int height, int width)
{
    const OBJECT_DATA* user = EventUser(aIndex);
    return user != nullptr && EventGridFindPlace(user->pEventInventoryMap, width, height) != GRID_NO_PLACE;
}

int gObjEventInventoryInsertItem(int aIndex, const CItem& item, int width, int height)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr || !item.IsItem())
        return GRID_NO_PLACE;
    const int position = EventGridFindPlace(user->pEventInventoryMap, width, height);
    if (position == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    user->pEventInventory[position] = item;
    gObjEventInventoryMapFill(aIndex, position, width, height, GRID_TAKEN);
    return position;
}

int gObjEventInventoryInsertItemPos(int aIndex, const CItem& item, int position)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr || !InBox(position) || user->pEventInventory[position].IsItem() || !item.IsItem())
        return GRID_NO_PLACE;
    int width, height;
    ItemArea(item.m_Code, width, height);
    if (EventGridCheckArea(user->pEventInventoryMap, position % GRID_COLUMNS, position / GRID_COLUMNS, width,
                           height) != position)
        return GRID_NO_PLACE;
    user->pEventInventory[position] = item;
    gObjEventInventoryMapSet(aIndex, position, GRID_TAKEN);
    return position;
}

bool gObjEventInventoryDeleteItem(int aIndex, int position)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user != nullptr && InBox(position))
        ClearSlot(aIndex, *user, position);
    return true;
}

int gObjEventInventoryMoveItem(int aIndex, uint8_t& sourceChanged, uint8_t& targetChanged, int source, int target)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr || !InBox(source) || !InBox(target) || source == target)
        return GRID_NO_PLACE;
    switch (StackMerge(aIndex, *user, source, target, sourceChanged, targetChanged))
    {
    case Merge::Done:
        return EVENT_INVENTORY_MOVED;
    case Merge::NoStack:
    case Merge::Refused:
    case Merge::Partial:
        return GRID_NO_PLACE;
    case Merge::NotAMerge:
        break;
    }
    CItem& moving = user->pEventInventory[source];
    if (!moving.IsItem())
        return GRID_NO_PLACE;
    uint8_t saved[EVENT_INVENTORY_POSITIONS];
    std::memcpy(saved, user->pEventInventoryMap, sizeof(saved));
    gObjEventInventoryMapSet(aIndex, source, GRID_FREE);
    int width, height;
    ItemArea(moving.m_Code, width, height);
    if (user->pEventInventoryMap[target] == GRID_FREE &&
        EventGridCheckArea(user->pEventInventoryMap, target % GRID_COLUMNS, target / GRID_COLUMNS, width, height) ==
            target)
    {
        user->pEventInventory[target] = moving;
        moving.Clear();
        gObjEventInventoryMapSet(aIndex, target, GRID_TAKEN);
        return EVENT_INVENTORY_MOVED;
    }
    std::memcpy(user->pEventInventoryMap, saved, sizeof(saved));
    return GRID_NO_PLACE;
}

bool gObjEventInventoryStackInsert(int aIndex, CItem& item)
{
    OBJECT_DATA* user = EventUser(aIndex);
    const ItemStackRow* row = gItemStack.Find(item.m_Code);
    if (user == nullptr || row == nullptr || row->MaxStack <= 0)
        return false;
    const int maximum = row->MaxStack;
    for (int position = 0; position < EVENT_INVENTORY_POSITIONS; ++position)
    {
        CItem& stack = user->pEventInventory[position];
        if (stack.m_Code != item.m_Code || stack.m_Level != item.m_Level || stack.m_SocketBonus != item.m_SocketBonus ||
            Count(stack) >= maximum)
            continue;
        const int added = std::min(maximum - Count(stack), Count(item));
        stack.m_Durability += static_cast<float>(added);
        item.m_Durability -= static_cast<float>(added);
        const int result = gItemStack.GetResultItem(item.m_Code);
        if (Count(stack) == maximum && result != -1)
        {
            gObjEventInventoryDeleteItem(aIndex, position);
            SendSlotUsed(aIndex, position, 1);
            ItemCreate(aIndex, kToEventInventory, 0, 0, result, static_cast<uint8_t>(item.m_Level), 1, 0, 0, 0, -1, 0,
                       0, 0, item.m_Socket, item.m_SocketBonus);
        }
        else
            GCEventInventoryItemCountSend(aIndex, position, Count(stack));
        if (item.m_Durability < 1)
            return true;
    }
    return false;
}

int gObjEventInventoryTradeMove(int aIndex, int source, int target)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr)
        return GRID_NO_PLACE;
    if (IsInMapServerMove(*user))
    {
        gLog.LogAddColor(LOG_RED, "[gObjEventInventoryTradeMove] Can't move item in inventory - MapServerMove");
        return GRID_NO_PLACE;
    }
    if (source > EVENT_INVENTORY_POSITIONS - 1)
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return GRID_NO_PLACE;
    }
    if (source < 0 || !user->pEventInventory[source].IsItem() || user->TargetNumber < 0)
        return GRID_NO_PLACE;
    CItem& item = user->pEventInventory[source];
    if (!gObjTradeIsOpen(*user) || !IsEventInventoryItem(item.m_Code) || ItemAttribute[item.m_Code].Transaction == 0)
        return GRID_NO_PLACE;
    if (IsSerialZeroItemBlocked(item) != 0)
    {
        LogSerialZeroTrade(*user, item, source);
        return GRID_NO_PLACE;
    }
    if (gObjEventInventoryCheckSerialDuplicate(aIndex, item.m_Serial) == 0 || target < 0 ||
        target >= TRADE_BOX_SIZE || user->pTrade == nullptr || user->pTradeMap[target] != GRID_FREE)
        return GRID_NO_PLACE;
    int width, height;
    ItemArea(item.m_Code, width, height);
    if (gObjTradeRectCheck(aIndex, target % GRID_COLUMNS, target / GRID_COLUMNS, width, height) == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    user->pTrade[target] = item;
    gObjEventInventoryDeleteItem(aIndex, source);
    gObjTradeMapFill(aIndex, target, width, height, GRID_TAKEN);
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, user->pTrade[target]);
    GCTradeOtherItemAddSend(user->TargetNumber, target, info);
    return 1;
}

int gObjTradeEventInventoryMove(int aIndex, int source, int target)
{
    OBJECT_DATA* user = EventUser(aIndex);
    if (user == nullptr)
        return GRID_NO_PLACE;
    if (source > EVENT_INVENTORY_POSITIONS - 1 || target > EVENT_INVENTORY_POSITIONS - 1)
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return GRID_NO_PLACE;
    }
    if (source < 0 || user->TargetNumber < 0 || user->pTrade == nullptr || !user->pTrade[source].IsItem() ||
        !IsEventInventoryItem(user->pTrade[source].m_Code) || !gObjTradeIsOpen(*user))
        return GRID_NO_PLACE;
    const CItem moved = user->pTrade[source];
    if (gObjEventInventoryInsertItemPos(aIndex, moved, target) == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    int width, height;
    ItemArea(moved.m_Code, width, height);
    gObjTradeMapFill(aIndex, source, width, height, GRID_FREE);
    user->pTrade[source].Clear();
    const uint8_t removed[4] = {0xC1, 0x04, 0x38, static_cast<uint8_t>(source)};
    ClientPacketSend(user->TargetNumber, removed, sizeof(removed));
    if (IsSerialZeroItemBlocked(moved) != 0)
    {
        LogSerialZeroTrade(*user, moved, target);
        return GRID_NO_PLACE;
    }
    return gObjEventInventoryCheckSerialDuplicate(aIndex, moved.m_Serial) != 0 ? EVENT_INVENTORY_MOVED
                                                                               : GRID_NO_PLACE;
}
