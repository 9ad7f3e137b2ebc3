// The pentagram mix box grid, the chaos box's first free position and the space checks of the bag and the
// event inventory.
#include "common/log.h"
#include "world/data/items/box_grid.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/user_data.h"

#include <cstring>

namespace
{
struct PentagramBox
{
    CItem* items;
    uint8_t* map;
};

bool BoxOf(int aIndex, PentagramBox& box)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->lpUserData == nullptr || !user->lpUserData->PentagramMixItems ||
        !user->lpUserData->PentagramMixMap)
        return false;
    box = {user->lpUserData->PentagramMixItems.get(), user->lpUserData->PentagramMixMap.get()};
    return true;
}
} // namespace

void gObjPentagramMixBoxMapFill(int aIndex, int position, int width, int height, uint8_t value)
{
    PentagramBox box{};
    if (BoxOf(aIndex, box))
        ChaosBoxMapSet(box.map, position, width, height, value);
}

void gObjPentagramMixBoxMapSet(int aIndex, int position, uint8_t value)
{
    PentagramBox box{};
    if (BoxOf(aIndex, box))
        ChaosBoxMapUpdate(box.items, box.map, position, value);
}

int gObjPentagramMixBoxCheckArea(int aIndex, int x, int y, int width, int height)
{
    PentagramBox box{};
    return BoxOf(aIndex, box) ? EventGridCheckArea(box.map, x, y, width, height) : GRID_NO_PLACE;
}

int gObjPentagramMixBoxInsertItemPos(int aIndex, const CItem& item, int position, int oldPosition)
{
    PentagramBox box{};
    return BoxOf(aIndex, box) ? ChaosBoxInsertItem(box.items, box.map, item, position, oldPosition) : GRID_NO_PLACE;
}

int gObjPentagramMixBoxInsertItem(int aIndex, const CItem& item)
{
    PentagramBox box{};
    if (!BoxOf(aIndex, box) || !item.IsItem())
        return GRID_NO_PLACE;
    int width, height;
    ItemArea(item.m_Code, width, height);
    const int position = EventGridFindPlace(box.map, width, height);
    return position == GRID_NO_PLACE ? GRID_NO_PLACE : gObjPentagramMixBoxInsertItemPos(aIndex, item, position, -1);
}

int gObjPentagramMixBoxDeleteItem(int aIndex, int position)
{
    PentagramBox box{};
    if (BoxOf(aIndex, box))
        ChaosBoxDeleteItem(box.items, box.map, position);
    return 1;
}

int gObjChaosBoxFindFreePos(int aIndex, const CItem& item)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pChaosBoxMap == nullptr)
        return GRID_NO_PLACE;
    int width, height;
    ItemArea(item.m_Code, width, height);
    for (int row = 0; row < CHAOS_BOX_ROWS; ++row)
        for (int column = 0; column < GRID_COLUMNS; ++column)
            if (user->pChaosBoxMap[row * GRID_COLUMNS + column] == GRID_FREE &&
                gObjChaosBoxRectCheck(user->pChaosBoxMap, column, row, width, height) != GRID_NO_PLACE)
                return column + GRID_COLUMNS * row;
    return GRID_NO_PLACE;
}

int gObjInventoryCountFreeSpots(int aIndex, int height, int width)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pInventoryMap == nullptr)
        return 0;
    const uint8_t* map = user->pInventoryMap;
    const int openRows = InventoryOpenRows(user->InventoryExpansion);
    int count = 0;
    for (int row = 0; row < INVENTORY_BAND_ROWS; ++row)
    {
        for (int column = 0; column < GRID_COLUMNS; ++column)
        {
            if (map[row * GRID_COLUMNS + column] != GRID_FREE || column + width > GRID_COLUMNS ||
                row + height > openRows || InventoryRowSpan(user->InventoryExpansion, row, height) != 1)
                continue;
            bool free = true;
            for (int r = row; free && r < row + height; ++r)
                for (int c = column; free && c < column + width; ++c)
                    free = map[r * GRID_COLUMNS + c] == GRID_FREE;
            count += free ? 1 : 0;
        }
    }
    return count;
}

bool gObjInventoryCanHoldItems(int aIndex, const CItem& item, int count)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pInventoryMap == nullptr || user->pEventInventoryMap == nullptr)
        return false;
    uint8_t bag[INVENTORY_GRID_BYTES];
    uint8_t event[EVENT_INVENTORY_POSITIONS];
    std::memcpy(bag, user->pInventoryMap, sizeof(bag));
    std::memcpy(event, user->pEventInventoryMap, sizeof(event));
    for (int copy = 0; copy < count; ++copy)
    {
        if (!item.IsItem())
            continue;
        const int placed = IsEventInventoryItem(item.m_Code) ? EventGridPlaceItem(item, event)
                                                             : InventoryPlaceOnMap(bag, user->InventoryExpansion, item);
        if (placed == GRID_NO_PLACE)
            return false;
    }
    return true;
}
