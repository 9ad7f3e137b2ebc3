#include "world/base/warehouse_fee.h"

#include "world/base/config_ardo.h"
#include "world/base/config_read.h"

#include <gtest/gtest.h>

namespace
{
class WarehouseFeeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedFree_ = gConfigread.FreeWarehouse;
        savedLock_ = gConfigArdo.EnableWarehouseLock;
        gConfigread.FreeWarehouse = 0;
        gConfigArdo.EnableWarehouseLock = 0;
    }
    void TearDown() override
    {
        gConfigread.FreeWarehouse = savedFree_;
        gConfigArdo.EnableWarehouseLock = savedLock_;
    }
    uint8_t savedFree_ = 0;
    int32_t savedLock_ = 0;
};
}

TEST_F(WarehouseFeeTest, FeeByLevel)
{
    struct Case
    {
        int level, masterLevel, password, lockSetting, expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1},         // 0.04 truncates to 0, raised to 1
        {400, 0, 0, 0, 6400},    // whole hundreds already
        {150, 0, 0, 0, 900},     // whole tens
        {150, 0, 1234, 1, 1200}, // locked warehouse: + 2 x level
        {150, 0, 1234, 0, 900},  // lock switched off: no surcharge
        {150, 0, 0, 1, 900},     // no password: no surcharge
        {120, 0, 0, 0, 570},     // 576 cut to tens
        {400, 200, 0, 0, 14400},
        {170, 0, 0, 0, 1100},    // 1156 cut to hundreds
        {40, 0, 0, 0, 64},       // below 100 stays
    };
    for (const Case& c : cases)
    {
        gConfigArdo.EnableWarehouseLock = c.lockSetting;
        EXPECT_EQ(CalcWarehouseFee(c.level, c.masterLevel, c.password), c.expected)
            << c.level << "/" << c.masterLevel << "/" << c.password;
    }
}

TEST_F(WarehouseFeeTest, FreeWarehouseCostsNothing)
{
    gConfigread.FreeWarehouse = 1;
    gConfigArdo.EnableWarehouseLock = 1;
    for (int level : {1, 150, 400})
    {
        EXPECT_EQ(CalcWarehouseFee(level, 200, 1234), 0) << level;
    }
}
