#include "world/objects/cell_queries.h"

#include "platform/crt_random.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"

#include <cmath>

namespace
{
constexpr int kDropCellTries = 10;
constexpr int kEmptyCellTries = 30;
constexpr float kRadiansPerDegree = 0.017453292f;

// One coordinate drawn around the start: a distance up to the range, then its sign (even minus).
uint8_t DrawAround(int start, int range)
{
    const int distance = platform::rand() % (range + 1);
    const bool minus = platform::rand() % 2 == 0;
    return static_cast<uint8_t>(minus ? start - distance : start + distance);
}

uint8_t CellAttribute(const MapClass& map, int x, int y)
{
    if (x > map.Width() - 1 || y > map.Height() - 1)
        return MAP_ATTR_WALL;
    return map.GetCellAttribute(x, y);
}

template <typename Accept>
int DrawCell(int map, uint8_t& x, uint8_t& y, int rangeX, int rangeY, int tries, Accept accept)
{
    if (!IsValidMapNumber(map) || rangeX < 0 || rangeY < 0)
        return 0;
    const int startX = x;
    const int startY = y;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        x = DrawAround(startX, rangeX);
        y = DrawAround(startY, rangeY);
        if (accept(CellAttribute(MapC[map], x, y)))
            return 1;
    }
    return 0;
}
} // namespace

int GetRandomDropCell(int map, uint8_t& x, uint8_t& y, int rangeX, int rangeY)
{
    return DrawCell(map, x, y, rangeX, rangeY, kDropCellTries,
                    [](uint8_t attr) { return (attr & (MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0; });
}

int GetRandomEmptyCell(int map, uint8_t& x, uint8_t& y, int rangeX, int rangeY)
{
    return DrawCell(map, x, y, rangeX, rangeY, kEmptyCellTries, [](uint8_t attr) { return attr == 0; });
}

void gObjSetDirectionFrustum(int angle, int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int degrees = angle * 360 / 255;
    const float theta = static_cast<float>(degrees) * kRadiansPerDegree;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    static constexpr float kOffsets[4][2] = {{-6, 6}, {6, 6}, {1, 0}, {-1, 0}};
    for (int corner = 0; corner < 4; ++corner)
    {
        const float vx = kOffsets[corner][0];
        const float vy = kOffsets[corner][1];
        o.DirFrustumX[corner] = o.X + static_cast<int>(vx * c - vy * s);
        o.DirFrustumY[corner] = o.Y + static_cast<int>(vx * s + vy * c);
    }
}
