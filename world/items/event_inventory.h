#pragma once
// The event inventory of a user: 32 positions on an 8 x 4 grid for the items of attribute KindA 11, its working
// copy repair, insertion, deletion, moves and stacking, and its moves with the trade box.
#include <cstdint>

class CItem;

constexpr int EVENT_INVENTORY_POSITIONS = 32;
constexpr int EVENT_ITEM_KIND = 11;
// The result of a done event inventory move.
constexpr int EVENT_INVENTORY_MOVED = 21;

// Code 0..16383 with attribute KindA 11.
bool IsEventInventoryItem(int code);

// The working pointers back on copy 1; false when they had to be repaired or may not be.
bool gObjFixEventInventoryPointer(int aIndex);
// The cells of the item at the position; nothing outside 0-31 or for an area that leaves the grid.
void gObjEventInventoryMapSet(int aIndex, int position, uint8_t value);
void gObjEventInventoryMapFill(int aIndex, int position, int width, int height, uint8_t value);
// 255 too wide or taken, 254 too tall, else column + 8 x row.
int gObjEventInventoryCheckArea(int aIndex, int x, int y, int width, int height);
bool gObjEventInventoryHasRoom(int aIndex, int height, int width);
// The first place the area fits, row by row; the cells are marked. Position or 255.
int gObjEventInventoryInsertItem(int aIndex, const CItem& item, int width, int height);
int gObjEventInventoryInsertItemPos(int aIndex, const CItem& item, int position);
bool gObjEventInventoryDeleteItem(int aIndex, int position);
// 21 or 255; the flags tell whether the source and the target changed.
int gObjEventInventoryMoveItem(int aIndex, uint8_t& sourceChanged, uint8_t& targetChanged, int source, int target);
// True when the picked-up item was taken up whole by the stacks of the event inventory.
bool gObjEventInventoryStackInsert(int aIndex, CItem& item);
// Event inventory to the trade box: 1 or 255; trade box back to the event inventory: 21 or 255.
int gObjEventInventoryTradeMove(int aIndex, int source, int target);
int gObjTradeEventInventoryMove(int aIndex, int source, int target);
// 1 passes, 0 the serial is held twice (the user is closed).
int gObjEventInventoryCheckSerialDuplicate(int aIndex, uint64_t serial);
