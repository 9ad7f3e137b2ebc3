#include "world/objects/geometry.h"

#include "platform/path.h"
#include "world/base/random.h"
#include "world/objects/map.h"

#include <cmath>

void AnglesToMatrix(const float angles[3], float matrix[3][4])
{
    constexpr float kDegToRad = 0.017453292f;
    const float ax = angles[0] * kDegToRad;
    const float ay = angles[1] * kDegToRad;
    const float az = angles[2] * kDegToRad;
    const float sx = std::sin(ax), cx = std::cos(ax);
    const float sy = std::sin(ay), cy = std::cos(ay);
    const float sz = std::sin(az), cz = std::cos(az);

    matrix[0][0] = cy * cz;
    matrix[0][1] = sx * sy * cz - cx * sz;
    matrix[0][2] = cx * sy * cz + sx * sz;
    matrix[0][3] = 0.0f;
    matrix[1][0] = cy * sz;
    matrix[1][1] = sx * sy * sz + cx * cz;
    matrix[1][2] = cx * sy * sz - sx * cz;
    matrix[1][3] = 0.0f;
    matrix[2][0] = -sy;
    matrix[2][1] = sx * cy;
    matrix[2][2] = cx * cy;
    matrix[2][3] = 0.0f;
}

uint8_t InventoryRectIsFree(const uint8_t* grid, int x, int y, int width, int height)
{
    // A negative start would read before the grid: refused like a rectangle leaving it.
    if (x < 0 || width < 0 || x + width > 8)
    {
        return INVENTORY_RECT_OUT_OF_COLUMNS;
    }
    if (y < 0 || height < 0 || y + height > 8)
    {
        return INVENTORY_RECT_OUT_OF_ROWS;
    }
    for (int row = y; row < y + height; ++row)
    {
        for (int column = x; column < x + width; ++column)
        {
            if (grid[row * 8 + column] != ITEM_GRID_FREE)
            {
                return INVENTORY_RECT_OUT_OF_COLUMNS;
            }
        }
    }
    return static_cast<uint8_t>(12 + y * 8 + x);
}

bool MapGetFreeCellNear(int width, int height, const MapCellAttributeQuery& attributeAt, int16_t& x, int16_t& y)
{
    const int x0 = x;
    const int y0 = y;
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const uint32_t a = LargeRandomNext();
        const uint32_t b = LargeRandomNext();
        const int nx = x0 + ((b & 1u) != 0 ? 1 : -1) * static_cast<int>(a % 5);
        const uint32_t c = LargeRandomNext();
        const uint32_t d = LargeRandomNext();
        const int ny = y0 + ((d & 1u) != 0 ? 1 : -1) * static_cast<int>(c % 5);
        x = static_cast<int16_t>(nx);
        y = static_cast<int16_t>(ny);
        if (nx >= 0 && nx <= 255 && ny >= 0 && ny <= 255 && nx <= width - 1 && ny <= height - 1 &&
            attributeAt(nx, ny) == 0)
        {
            return true;
        }
    }
    return false;
}

bool MapGetFreeCellNear(int map, int16_t& x, int16_t& y)
{
    if (!IsValidMapNumber(map))
    {
        return false;
    }
    const MapClass& m = MapC[map];
    return MapGetFreeCellNear(m.Width(), m.Height(), [&m](int cx, int cy) { return m.GetCellAttribute(cx, cy); }, x,
                              y);
}

uint32_t GetFileSizeByName(std::string_view path)
{
    return static_cast<uint32_t>(platform::FileSize(path));
}
