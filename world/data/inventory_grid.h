#pragma once
// The rows of a user's bag grid and their bands, as the inventory and the object queries test them.

constexpr int INVENTORY_GRID_ROWS = 28;

// 1 fits, 0 does not fit (negative row, row 28 on, or leaving the start row's band), -1 closed band.
int InventoryRowSpan(int expansion, int row, int height);
// Column 0-7, row 0-27 and below both the row's band end and the limit.
bool InventoryExtendedRow(int column, int row, int limit);
