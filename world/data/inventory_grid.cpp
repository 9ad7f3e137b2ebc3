#include "world/data/inventory_grid.h"

namespace
{
constexpr int kBandEnds[] = {8, 12, 16, 20, 24, 28};

int BandEnd(int row)
{
    for (int end : kBandEnds)
    {
        if (row < end)
            return end;
    }
    return INVENTORY_GRID_ROWS;
}
}

int InventoryRowSpan(int expansion, int row, int height)
{
    if (row >= 8 + 4 * expansion && !(row >= 24 && row <= 27))
        return -1;
    if (row < 0 || row >= INVENTORY_GRID_ROWS)
        return 0;
    return row + height - 1 < BandEnd(row) ? 1 : 0;
}

bool InventoryExtendedRow(int column, int row, int limit)
{
    if (row < 0 || row >= INVENTORY_GRID_ROWS)
        return false;
    return column >= 0 && column <= 7 && row < BandEnd(row) && row < limit;
}
