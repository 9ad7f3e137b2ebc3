#include "common/log.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <algorithm>

int InventoryOpenBagEnd(int expansion)
{
    return InventoryBagPosition(0, InventoryOpenRows(expansion));
}

int InventoryOpenRows(int expansion)
{
    return 8 + 4 * std::clamp(expansion, 0, INVENTORY_MAX_EXPANSION);
}

void gObjInventoryMapFill(int aIndex, int position, int width, int height, uint8_t value)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || position < INVENTORY_BAG_START)
        return;
    const int row = (position - INVENTORY_BAG_START) / 8;
    const int column = (position - INVENTORY_BAG_START) % 8;
    // A closed band (-1) does not stop the fill.
    if (InventoryRowSpan(user->InventoryExpansion, row, height) == 0)
        return;
    for (int r = row; r < row + height; ++r)
    {
        for (int c = column; c < column + width; ++c)
        {
            if (c > 7 || r > INVENTORY_GRID_ROWS - 1)
                return;
            user->pInventoryMap[r * 8 + c] = value;
        }
    }
}

void gObjInventoryMapUpdate(int aIndex, int position, uint8_t value)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || position < INVENTORY_BAG_START || position > INVENTORY_EXTRA_EQUIPMENT)
        return;
    const CItem& item = user->pInventory[position];
    if (!IsValidItemCode(item.m_Code))
        return;
    gObjInventoryMapFill(aIndex, position, ItemAttribute[item.m_Code].Width, ItemAttribute[item.m_Code].Height,
                         value);
}
