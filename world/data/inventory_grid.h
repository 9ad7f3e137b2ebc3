#pragma once
// The worn positions of a user's inventory, and the rows of his bag grid and their bands, as the inventory, the
// object queries and the item tables' sums of worn items test them.

constexpr int EQUIPMENT_POSITIONS = 12; // 0-11
constexpr int INVENTORY_GRID_ROWS = 28;

// 1 fits, 0 does not fit (negative row, row 28 on, or leaving the start row's band), -1 closed band.
int InventoryRowSpan(int expansion, int row, int height);
// Column 0-7, row 0-27 and below both the row's band end and the limit.
bool InventoryExtendedRow(int column, int row, int limit);
