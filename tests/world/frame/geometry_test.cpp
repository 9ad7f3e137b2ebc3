#include "world/objects/geometry.h"

#include "support/temp_dir.h"
#include "world/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

TEST(Geometry, ZeroAnglesGiveTheIdentity)
{
    const float angles[3] = {0, 0, 0};
    float m[3][4];
    AnglesToMatrix(angles, m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m[r][c], r == c ? 1.0f : 0.0f) << r << c;
}

TEST(Geometry, NinetyDegreesAboutZTurnsXIntoY)
{
    const float angles[3] = {0, 0, 90};
    float m[3][4];
    AnglesToMatrix(angles, m);
    EXPECT_NEAR(m[0][0], 0.0f, 1e-6);
    EXPECT_NEAR(m[1][0], 1.0f, 1e-6);
    EXPECT_NEAR(m[0][1], -1.0f, 1e-6);
    EXPECT_NEAR(m[2][2], 1.0f, 1e-6);
}

TEST(Geometry, InventoryRectangles)
{
    std::array<uint8_t, 64> grid;
    grid.fill(ITEM_GRID_FREE);
    grid[2 * 8 + 3] = 0; // a taken cell at column 3, row 2
    struct Case
    {
        int x, y, w, h;
        uint8_t expected;
    };
    const Case cases[] = {
        {7, 0, 2, 1, 0xFF}, {0, 5, 1, 4, 0xFE}, {0, 0, 1, 1, 12},  {7, 7, 1, 1, 75},  {2, 1, 2, 2, 0xFF},
        {0, 0, 3, 3, 12},   {-1, 0, 1, 1, 0xFF}, {0, -1, 1, 1, 0xFE}, {4, 2, 4, 6, 12 + 2 * 8 + 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventoryRectIsFree(grid.data(), c.x, c.y, c.w, c.h), c.expected) << c.x << "," << c.y;
}

TEST(Geometry, FreeCellNearOnlyTakesAttributeZeroWithinFourCells)
{
    // Every cell is safe zone except one free cell; the search finds it or gives up after 10 draws.
    for (int seed = 1; seed <= 200; ++seed)
    {
        LargeRandomSeed(static_cast<uint32_t>(seed));
        int16_t x = 100, y = 100;
        const bool found = MapGetFreeCellNear(
            256, 256, [](int cx, int cy) -> uint8_t { return cx == 101 && cy == 99 ? 0 : 1; }, x, y);
        EXPECT_LE(std::abs(x - 100), 4);
        EXPECT_LE(std::abs(y - 100), 4);
        if (found)
        {
            EXPECT_EQ(x, 101);
            EXPECT_EQ(y, 99);
        }
    }
    // A draw outside the map's width is refused without asking for the cell.
    LargeRandomSeed(5);
    int16_t x = 0, y = 0;
    bool asked = false;
    const bool found = MapGetFreeCellNear(1, 1, [&](int cx, int cy) -> uint8_t {
        asked = true;
        EXPECT_TRUE(cx == 0 && cy == 0);
        return 0;
    }, x, y);
    EXPECT_EQ(found, asked);
}

TEST(Geometry, FreeCellNearTakesFourNumbersPerDraw)
{
    LargeRandomSeed(4357);
    int16_t x = 50, y = 50;
    EXPECT_FALSE(MapGetFreeCellNear(256, 256, [](int, int) -> uint8_t { return 4; }, x, y));
    const uint32_t after = LargeRandomNext();
    LargeRandomSeed(4357);
    for (int i = 0; i < 40; ++i)
        LargeRandomNext();
    EXPECT_EQ(LargeRandomNext(), after);
}

TEST(Geometry, FileSizeByName)
{
    TempDir dir;
    EXPECT_EQ(GetFileSizeByName(dir.File("missing")), 0u);
    EXPECT_EQ(GetFileSizeByName(dir.Write("empty", "")), 0u);
    EXPECT_EQ(GetFileSizeByName(dir.Write("five", "12345")), 5u);
}
