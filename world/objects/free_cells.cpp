#include "world/objects/free_cells.h"

#include "platform/crt_random.h"
#include "world/objects/map.h"

bool GetRandomFreePositionInBox(int map, int x1, int y1, int x2, int y2, int16_t& x, int16_t& y)
{
    // An empty box has no cell to give (and would divide by zero).
    if (x2 <= x1 || y2 <= y1 || !IsValidMapNumber(map))
        return false;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int r1 = platform::rand();
        const int r2 = platform::rand();
        const int cx = x1 + r1 % (x2 - x1);
        const int cy = y1 + r2 % (y2 - y1);
        if ((MapC[map].GetCellAttribute(cx, cy) & (MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0)
        {
            x = static_cast<int16_t>(cx);
            y = static_cast<int16_t>(cy);
            return true;
        }
    }
    return false;
}
