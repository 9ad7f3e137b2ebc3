// The mixing box's moves with the companion and event inventories: companions out of the box, event items
// into the event mixing box and back.
#include "common/log.h"
#include "world/items/companion_kinds.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/items/inventory_move.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pexi_inventory.h"
#include "world/objects/inventory_operations.h"

namespace
{
constexpr const char* kSource = "user";
constexpr int kLastPexiBagPosition = 62;

bool InBox(int position)
{
    return position >= 0 && position < CHAOS_BOX_POSITIONS;
}

int BadPosition(int line)
{
    gLog.LogAdd("error : %s %d", kSource, line);
    return ITEM_MOVE_REFUSED;
}

// The map-server move guard shared with the item move.
bool Moving(const OBJECT_DATA& user)
{
    if (!IsInMapServerMove(user))
        return false;
    gLog.LogAdd("[gObjInventoryMoveItem] Can't move item in inventory - MapServerMove");
    return true;
}

bool SameItem(const CItem& item, const uint8_t* info)
{
    int code, level, skill, luck, option, durability;
    ItemInfoDecode(info, code, level, skill, luck, option, durability);
    return code == item.m_Code && level == item.m_Level && skill == item.m_SkillFlag && luck == item.m_LuckFlag &&
           option == item.m_OptionLevel;
}
} // namespace

int gObjMoveBoxItemToPexiInventory(int aIndex, int boxPosition, int pexiPosition)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pChaosBox == nullptr || user->pPexiInventory == nullptr)
        return ITEM_MOVE_REFUSED;
    if (!InBox(boxPosition))
        return BadPosition(__LINE__);
    if (!user->pChaosBox[boxPosition].IsItem() || Moving(*user))
        return ITEM_MOVE_REFUSED;
    if (pexiPosition > kLastPexiBagPosition)
        return BadPosition(__LINE__);
    const CItem& item = user->pChaosBox[boxPosition];
    if (pexiPosition < 0 || (!IsEvolutionStoneCode(item.m_Code) && !IsCompanionCode(item.m_Code)) ||
        user->pPexiInventory[pexiPosition].IsItem())
        return ITEM_MOVE_REFUSED;
    user->pPexiInventory[pexiPosition] = item;
    gObjChaosBoxDeleteItem(aIndex, boxPosition);
    return PEXI_MOVED;
}

int gObjMoveEventItemToBox(int aIndex, int eventPosition, int boxPosition, const uint8_t* itemInfo)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pChaosBox == nullptr || user->pEventInventory == nullptr || Moving(*user))
        return ITEM_MOVE_REFUSED;
    if (eventPosition < 0 || eventPosition >= EVENT_INVENTORY_POSITIONS)
        return BadPosition(__LINE__);
    const CItem& item = user->pEventInventory[eventPosition];
    if (!item.IsItem() || !IsEventInventoryItem(item.m_Code))
        return ITEM_MOVE_REFUSED;
    if (IsSerialZeroItemBlocked(item) != 0)
    {
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [Trade] (%s)(%s) Item(%s) Pos(%d)", user->AccountID, user->Name,
                    ItemAttribute[item.m_Code].Name, eventPosition);
        return ITEM_MOVE_REFUSED;
    }
    if (gObjEventInventoryCheckSerialDuplicate(aIndex, item.m_Serial) == 0 || itemInfo == nullptr ||
        !SameItem(item, itemInfo) || !InBox(boxPosition) ||
        gObjChaosBoxInsertItem(aIndex, item, boxPosition, -1) == GRID_NO_PLACE)
        return ITEM_MOVE_REFUSED;
    gObjChaosBoxMapUpdate(aIndex, boxPosition, GRID_TAKEN);
    gObjEventInventoryDeleteItem(aIndex, eventPosition);
    return BOX_EVENT_MIX;
}

int gObjMoveBoxItemToEventInventory(int aIndex, int boxPosition, int eventPosition)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pChaosBox == nullptr || user->pEventInventory == nullptr || Moving(*user))
        return ITEM_MOVE_REFUSED;
    if (!InBox(boxPosition) || eventPosition < 0 || eventPosition >= EVENT_INVENTORY_POSITIONS)
        return BadPosition(__LINE__);
    const CItem& item = user->pChaosBox[boxPosition];
    if (!item.IsItem() || !IsEventInventoryItem(item.m_Code) ||
        gObjEventInventoryInsertItemPos(aIndex, item, eventPosition) == GRID_NO_PLACE)
        return ITEM_MOVE_REFUSED;
    gObjChaosBoxDeleteItem(aIndex, boxPosition);
    return BOX_EVENT_INVENTORY;
}
