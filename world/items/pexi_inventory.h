#pragma once
// The companion inventory of a user: 102 positions without a grid, 0 and 1 the active companions.
#include <cstdint>

class CItem;
class CMapItem;

constexpr int PEXI_INVENTORY_POSITIONS = 102;
constexpr int PEXI_ACTIVE_SLOTS = 2;
// The results of a companion inventory move.
constexpr int PEXI_MOVED = 22;
constexpr int PEXI_RANK_CONFLICT = 253;

bool gObjFixPexiInventoryPointer(int aIndex);
// The first empty position of 2-101, 255 none.
int gObjPexiInventoryFindFreeSlot(int aIndex);
int gObjPexiInventoryInsertItemPos(int aIndex, const CItem& item, int position);
// expiry: -1 an expired companion, a date above 0, 0 the companion's own period.
int gObjPexiInventoryInsertItem(int aIndex, const CItem& item, int64_t expiry);
int gObjPexiInventoryInsertMapItem(int aIndex, const CMapItem& groundItem);
bool PexiInventoryDeleteItem(int aIndex, int position);
// 22, 253 or 255; itemInfo gets the 12-byte form of the moved item.
int gObjPexiInventoryMoveItem(int aIndex, int source, int target, uint8_t* itemInfo);
