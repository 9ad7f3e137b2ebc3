#pragma once
// A player's inventory: its positions and bag grid, the transaction copies, insertion, deletion,
// search, the equipment rules and the warehouse and chaos-box grids of the player's record.
#include "world/data/inventory_grid.h"
#include "world/items/appearance.h"

#include <cstdint>

class CItem;
struct OBJECT_DATA;
class CMapItem;

// Inventory positions.
constexpr int INVENTORY_POSITIONS = 237;
constexpr int INVENTORY_GRID_BYTES = 225; // 224 cells and one byte of no cell
constexpr int INVENTORY_BAG_START = 12;
constexpr int INVENTORY_MAIN_BAG_END = 76;
constexpr int INVENTORY_SHOP_START = 204;
constexpr int INVENTORY_SHOP_END = 236; // first position after the shop area
constexpr int INVENTORY_EXTRA_EQUIPMENT = 236;
constexpr int INVENTORY_BAND_ROWS = 24; // main bag and the four expansion bands
constexpr int INVENTORY_MAX_EXPANSION = 4;

enum TransactionState : uint8_t
{
    TRANSACTION_NONE = 0,
    TRANSACTION_OPEN = 1,
    TRANSACTION_COMMITTED = 2,
    TRANSACTION_ROLLED_BACK = 3,
};

// Position 12 + 8 x row + column of a bag cell.
constexpr int InventoryBagPosition(int column, int row)
{
    return INVENTORY_BAG_START + 8 * row + column;
}
// The first position after the open bag: 76, 108, 140, 172, or 204 from 4 bands on.
int InventoryOpenBagEnd(int expansion);
// Rows 0 .. result - 1 are open: 8 + 4 x expansion, at most 24.
int InventoryOpenRows(int expansion);

// Transactions.
int gObjInventoryTransaction(int aIndex);
int gObjInventoryCommit(int aIndex);
int gObjInventoryRollback(int aIndex);
bool gObjFixInventoryPointer(int aIndex);
void gObjInventoryMapUpdate(int aIndex, int position, uint8_t value);
void gObjInventoryMapFill(int aIndex, int position, int width, int height, uint8_t value);

// Insertion, deletion and search.
int gObjInventoryRectCheck(int aIndex, int x, int y, int width, int height);
int gObjInventoryRectCheckOpen(int aIndex, int x, int y, int width, int height);
int gObjInventoryInsertItem(int aIndex, const CItem& item);
int gObjInventoryInsertItemOpen(int aIndex, const CItem& item);
int gObjInventoryInsertGroundItem(int aIndex, const CMapItem& groundItem);
int gObjInventoryInsertShopItem(int aIndex, const CItem& item);
int gObjInventoryInsertItemAt(int aIndex, const CItem& item, int position, bool rules);
int gObjInventoryFindFreePos(int aIndex, const CItem& item);
int gObjInventoryFitsAt(int aIndex, const CItem& item, int position);
// A free bag place for the item: the wanted position when the item fits there, else the first free place; 255 none.
int gObjFindFreeInventoryPlace(int aIndex, const CItem& item, int wanted);
bool gObjInventoryHasRoom(int aIndex, int height, int width);
bool gObjInventoryHasAnyRoom(int aIndex);
bool gObjInventoryDeleteItem(int aIndex, int position);
void gObjInventoryDeleteItemCount(int aIndex, int code, int level, int count);
int gObjInventoryCountItem(int aIndex, int code, int level);
int gObjInventoryFindItem(int aIndex, int code, int level);
// The first stack of positions 0-203 with the code and level that holds less than the code's Overlap; -1 none.
int gObjInventoryFindStack(int aIndex, int code, int level);
int gObjShopItemStackAdd(int aIndex, int code, int amount, int level);
int gObjInventoryItemDurabilityDown(int aIndex, int position);
int gObjEventInventoryItemDurabilityDown(int aIndex, int position);
bool gObjCheckEventMapNpc(int aIndex);

// Equipment rules.
int gObjIsEquipAllowed(int aIndex, const CItem& item, int position);
// Mode 1: may the user put the item on; any other mode: may the user take a mount off. 1 may, 0 may not.
int gObjCanEquipItem(int aIndex, const CItem& item, int mode);
// The level an item's level requirement is held against: the level, with the master level when the settings say so.
int EquipRequirementLevel(const OBJECT_DATA& user);
// Skills granted by an item that moved onto positions 0-11 (from fromPosition, -1 when not from a hand).
void gObjEquipSkillsOnMove(int aIndex, const CItem& item, int position, int fromPosition);
void gObjEquipSkillsOnInsert(int aIndex, const CItem& item, int position);
void gObjEquipSkillsOnDelete(int aIndex, const CItem& item, int position);

// Warehouse and chaos box of the player's record.
int gObjWarehouseRectCheck(int aIndex, int x, int y, int width, int height);
void gObjWarehouseMapFill(int aIndex, int position, int width, int height, uint8_t value);
void gObjWarehouseMapUpdate(int aIndex, int position, uint8_t value);
int gObjWarehouseInsertItem(int aIndex, const CItem& item, int position, int freeFirst);
int gObjWarehouseDeleteItem(int aIndex, int position);
void gObjChaosBoxMapSet(int aIndex, int position, int width, int height, uint8_t value);
void gObjChaosBoxMapUpdate(int aIndex, int position, uint8_t value);
int gObjChaosBoxInsertItem(int aIndex, const CItem& item, int position, int freeFirst);
int gObjChaosBoxDeleteItem(int aIndex, int position);

// The pentagram mix box of the per-user record (8 x 4, like the chaos box).
void gObjPentagramMixBoxMapFill(int aIndex, int position, int width, int height, uint8_t value);
void gObjPentagramMixBoxMapSet(int aIndex, int position, uint8_t value);
int gObjPentagramMixBoxCheckArea(int aIndex, int x, int y, int width, int height);
// oldPosition >= 0: a move inside the box, its old cells are freed first. The new cells are the caller's to mark.
int gObjPentagramMixBoxInsertItemPos(int aIndex, const CItem& item, int position, int oldPosition);
int gObjPentagramMixBoxInsertItem(int aIndex, const CItem& item);
int gObjPentagramMixBoxDeleteItem(int aIndex, int position);
// The first chaos box position where the item fits, 255 none.
int gObjChaosBoxFindFreePos(int aIndex, const CItem& item);

// Space checks: the bag places where a height x width item would fit now, and whether count copies of the
// item fit one after another (bag, or event inventory for event items); the maps are not changed.
int gObjInventoryCountFreeSpots(int aIndex, int height, int width);
bool gObjInventoryCanHoldItems(int aIndex, const CItem& item, int count);
// The bag placement on a copy of a bag map: the first place where the item fits, marked taken; position or 255.
int InventoryPlaceOnMap(uint8_t* map, int expansion, const CItem& item);

// Duplicate serials: 1 none, 0 found (the player is then closed).
// The check over a box of count items; positionName names the box's position in the log line.
int gObjCheckSerialDuplicateIn(int aIndex, const CItem* items, int count, uint64_t serial, const char* positionName);
int gObjInventoryCheckSerialDuplicate(int aIndex, uint64_t serial);
int gObjWarehouseCheckSerialDuplicate(int aIndex, uint64_t serial);

// The ItemSerialCheck setting of "CommonServer.cfg": 0 turns the duplicate checks off.
int ItemSerialCheckSetting();
