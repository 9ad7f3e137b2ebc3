#include "common/log.h"
#include "world/base/common_server_cfg.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <string>

namespace
{
const char* ItemName(const CItem& item)
{
    return IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
}

// Logs every copy, tells the player and starts closing it; the items stay where they are.
void ReportCopies(OBJECT_DATA& user, const CItem* items, int count, uint64_t serial, const char* format)
{
    // Every copy is logged and told; the close starts once.
    for (int position = 0; position < count; ++position)
    {
        if (!items[position].IsItem() || items[position].m_Serial != serial)
            continue;
        gLog.LogAdd(format, user.AccountID, user.Name, ItemName(items[position]), position,
                    static_cast<long long>(serial));
        NoticeSendToUser(user.m_Index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(15));
        if (user.CloseCount < 1)
        {
            user.CloseCount = 6;
            user.CloseType = 0;
        }
    }
}

int CheckSerialDuplicate(int aIndex, uint64_t serial, bool warehouse)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return 1;
    return gObjCheckSerialDuplicateIn(aIndex, warehouse ? user->pWarehouse : user->pInventory,
                                      warehouse ? WAREHOUSE_POSITIONS : INVENTORY_POSITIONS, serial,
                                      warehouse ? "warehousepos" : "InventoryPos");
}
}

int gObjCheckSerialDuplicateIn(int aIndex, const CItem* items, int count, uint64_t serial, const char* positionName)
{
    if (ItemSerialCheckSetting() == 0 || !IsCountedSerial(serial))
        return 1;
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || items == nullptr || CountItemsWithSerial(items, count, serial) <= 1)
        return 1;
    const std::string format =
        std::string("error-L1: CopyItem Id[%s] Char[%s] Item[%s] ") + positionName + "[%d] serial[%lld]";
    ReportCopies(*user, items, count, serial, format.c_str());
    return 0;
}

int ItemSerialCheckSetting()
{
    return gItemSerialCheck;
}

int gObjWarehouseRectCheck(int aIndex, int x, int y, int width, int height)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return GRID_NO_PLACE;
    return WarehouseRectCheck(user->pWarehouseMap, user->WarehouseExpansion, x, y, width, height);
}

void gObjWarehouseMapFill(int aIndex, int position, int width, int height, uint8_t value)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user != nullptr)
        WarehouseMapFill(user->pWarehouseMap, user->WarehouseExpansion, position, width, height, value);
}

void gObjWarehouseMapUpdate(int aIndex, int position, uint8_t value)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user != nullptr)
        WarehouseMapUpdate(user->pWarehouse, user->pWarehouseMap, user->WarehouseExpansion, position, value);
}

int gObjWarehouseInsertItem(int aIndex, const CItem& item, int position, int freeFirst)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return GRID_NO_PLACE;
    return WarehouseInsertItem(user->pWarehouse, user->pWarehouseMap, user->WarehouseExpansion, item, position,
                               freeFirst);
}

int gObjWarehouseDeleteItem(int aIndex, int position)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user != nullptr)
        WarehouseDeleteItem(user->pWarehouse, user->pWarehouseMap, user->WarehouseExpansion, position);
    return 1;
}

void gObjChaosBoxMapSet(int aIndex, int position, int width, int height, uint8_t value)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user != nullptr)
        ChaosBoxMapSet(user->pChaosBoxMap, position, width, height, value);
}

void gObjChaosBoxMapUpdate(int aIndex, int position, uint8_t value)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user != nullptr)
        ChaosBoxMapUpdate(user->pChaosBox, user->pChaosBoxMap, position, value);
}

int gObjChaosBoxInsertItem(int aIndex, const CItem& item, int position, int freeFirst)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return GRID_NO_PLACE;
    return ChaosBoxInsertItem(user->pChaosBox, user->pChaosBoxMap, item, position, freeFirst);
}

int gObjChaosBoxDeleteItem(int aIndex, int position)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user != nullptr)
        ChaosBoxDeleteItem(user->pChaosBox, user->pChaosBoxMap, position);
    return 1;
}

int gObjInventoryCheckSerialDuplicate(int aIndex, uint64_t serial)
{
    return CheckSerialDuplicate(aIndex, serial, false);
}

int gObjWarehouseCheckSerialDuplicate(int aIndex, uint64_t serial)
{
    return CheckSerialDuplicate(aIndex, serial, true);
}
