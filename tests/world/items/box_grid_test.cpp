#include "world/data/items/box_grid.h"

#include "item_test_data.h"
#include "world/data/items/item.h"

#include <gtest/gtest.h>

#include <array>

using namespace itemtest;

namespace
{
class BoxGridTest : public FixtureItemsSuite
{
protected:
    void SetUp() override
    {
        warehouseMap_.fill(GRID_FREE);
        chaosMap_.fill(GRID_FREE);
    }
    static CItem Make(int code)
    {
        CItem item;
        item.m_Durability = 20.0f;
        item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
        return item;
    }

    std::array<CItem, WAREHOUSE_POSITIONS> warehouse_;
    std::array<uint8_t, WAREHOUSE_POSITIONS> warehouseMap_;
    std::array<CItem, CHAOS_BOX_POSITIONS> chaos_;
    std::array<uint8_t, CHAOS_BOX_POSITIONS> chaosMap_;
};

TEST_F(BoxGridTest, WarehouseRowsAndBands)
{
    struct Case
    {
        int expansion, x, y, width, height, expected;
    };
    const Case cases[] = {
        {0, 0, 13, 1, 2, 0 + 8 * 13}, // height 2 fits at row 13
        {0, 0, 14, 1, 2, 255},        // but not across the band border
        {0, 0, 15, 1, 1, 255},        // the extension is closed
        {1, 0, 15, 1, 1, 120},
        {1, 3, 28, 2, 2, 3 + 8 * 28},
        {1, 0, 29, 1, 2, 255},        // past the last row
        {0, 7, 0, 2, 1, 255},         // past the last column
        {0, -1, 0, 1, 1, 255},
        {0, 0, -1, 1, 1, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WarehouseRectCheck(warehouseMap_.data(), c.expansion, c.x, c.y, c.width, c.height))
            << c.expansion << ": " << c.x << "," << c.y << " " << c.width << "x" << c.height;
}

TEST_F(BoxGridTest, WarehouseInsertMarkAndDelete)
{
    const CItem armour = Make(kArmour); // 2 x 3
    ASSERT_EQ(9, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, armour, 9, -1));
    EXPECT_EQ(GRID_FREE, warehouseMap_[9]); // the caller marks the cells
    WarehouseMapUpdate(warehouse_.data(), warehouseMap_.data(), 0, 9, GRID_TAKEN);
    for (int cell : {9, 10, 17, 18, 25, 26})
        EXPECT_EQ(GRID_TAKEN, warehouseMap_[cell]) << cell;
    EXPECT_EQ(GRID_FREE, warehouseMap_[11]);

    // Overlapping and taken places are refused without changing the map.
    EXPECT_EQ(255, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, Make(kRing), 18, -1));
    EXPECT_EQ(255, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, armour, 9, -1));
    EXPECT_EQ(255, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, armour, 8, -1));
    EXPECT_EQ(255, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, CItem(), 0, -1));
    EXPECT_EQ(255, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, armour, 240, -1));
    EXPECT_EQ(GRID_TAKEN, warehouseMap_[17]);

    EXPECT_EQ(1, WarehouseDeleteItem(warehouse_.data(), warehouseMap_.data(), 0, 9));
    EXPECT_FALSE(warehouse_[9].IsItem());
    for (uint8_t cell : warehouseMap_)
        EXPECT_EQ(GRID_FREE, cell);
    EXPECT_EQ(1, WarehouseDeleteItem(warehouse_.data(), warehouseMap_.data(), 0, 500));
}

TEST_F(BoxGridTest, WarehouseMoveInsideTheBoxRestoresTheMapOnFailure)
{
    const CItem armour = Make(kArmour);
    warehouse_[0] = armour;
    WarehouseMapUpdate(warehouse_.data(), warehouseMap_.data(), 0, 0, GRID_TAKEN);
    warehouse_[3] = Make(kRing);
    WarehouseMapUpdate(warehouse_.data(), warehouseMap_.data(), 0, 3, GRID_TAKEN);
    const auto before = warehouseMap_;
    EXPECT_EQ(255, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, armour, 2, 0)); // ring in the way
    EXPECT_EQ(before, warehouseMap_);
    EXPECT_EQ(1, WarehouseInsertItem(warehouse_.data(), warehouseMap_.data(), 0, armour, 1, 0)); // overlaps itself
}

TEST_F(BoxGridTest, WarehouseFillStaysInsideItsBand)
{
    WarehouseMapFill(warehouseMap_.data(), 1, 8 * 14, 1, 2, GRID_TAKEN);
    EXPECT_EQ(GRID_FREE, warehouseMap_[8 * 14]);
    WarehouseMapFill(warehouseMap_.data(), 0, 8 * 15, 1, 1, GRID_TAKEN);
    EXPECT_EQ(GRID_FREE, warehouseMap_[8 * 15]);
    WarehouseMapFill(warehouseMap_.data(), 0, 7, 2, 1, GRID_TAKEN); // ends at the column past 7
    EXPECT_EQ(GRID_TAKEN, warehouseMap_[7]);
    EXPECT_EQ(GRID_FREE, warehouseMap_[8]);
}

TEST_F(BoxGridTest, ChaosBoxMoveOneColumnRight)
{
    const CItem shield = Make(kShield); // 2 x 2
    ASSERT_EQ(0, ChaosBoxInsertItem(chaos_.data(), chaosMap_.data(), shield, 0, -1));
    ChaosBoxMapUpdate(chaos_.data(), chaosMap_.data(), 0, GRID_TAKEN);
    EXPECT_EQ(1, ChaosBoxInsertItem(chaos_.data(), chaosMap_.data(), shield, 1, 0));
    ChaosBoxDeleteItem(chaos_.data(), chaosMap_.data(), 0);
    ChaosBoxMapUpdate(chaos_.data(), chaosMap_.data(), 1, GRID_TAKEN);
    EXPECT_EQ(GRID_FREE, chaosMap_[0]);
    EXPECT_EQ(GRID_TAKEN, chaosMap_[1]);
    EXPECT_EQ(GRID_TAKEN, chaosMap_[10]);
}

TEST_F(BoxGridTest, ChaosBoxBounds)
{
    EXPECT_EQ(255, gObjChaosBoxRectCheck(chaosMap_.data(), 7, 0, 2, 1));
    EXPECT_EQ(255, gObjChaosBoxRectCheck(chaosMap_.data(), 0, 3, 1, 2));
    EXPECT_EQ(8 * 3 + 7, gObjChaosBoxRectCheck(chaosMap_.data(), 7, 3, 1, 1));
    EXPECT_EQ(255, ChaosBoxInsertItem(chaos_.data(), chaosMap_.data(), Make(kArmour), 24, -1)); // 3 rows high
    ChaosBoxMapSet(chaosMap_.data(), 31, 2, 1, GRID_TAKEN);
    EXPECT_EQ(GRID_TAKEN, chaosMap_[31]);
}

TEST_F(BoxGridTest, SerialsThatNeverCount)
{
    EXPECT_FALSE(IsCountedSerial(0));
    EXPECT_FALSE(IsCountedSerial(~uint64_t{0}));
    EXPECT_TRUE(IsCountedSerial(12345));
    warehouse_[0] = Make(kRing);
    warehouse_[0].m_Serial = 7;
    warehouse_[5] = Make(kRing);
    warehouse_[5].m_Serial = 7;
    EXPECT_EQ(2, CountItemsWithSerial(warehouse_.data(), WAREHOUSE_POSITIONS, 7));
    EXPECT_EQ(0, CountItemsWithSerial(warehouse_.data(), WAREHOUSE_POSITIONS, 8));
}
}
