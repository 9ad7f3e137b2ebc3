#pragma once
// The trade box routines the item moves hand trade-box moves to.
#include <cstdint>

// 1 done, 255 refused.
int gObjInventoryToTradeMove(int aIndex, int source, int target);
// 0 done, 255 refused.
int gObjTradeToInventoryMove(int aIndex, int source, int target);
// 1 done, 255 refused.
int gObjTradeToTradeMove(int aIndex, int source, int target);
// The trade position where a width x height item fits at (x, y), or 255.
int gObjTradeRectCheck(int aIndex, int x, int y, int width, int height);
// Writes value into the area; 0 when a cell lies outside the 8 x 4 grid.
int gObjTradeMapFill(int aIndex, int position, int width, int height, uint8_t value);
