#include "inventory_fixture.h"
#include "world/base/common_server_cfg.h"
#include "world/items/serial_checks.h"

using namespace itemtest;

namespace
{
class SerialDuplicateTest : public InventoryFixture
{
};

TEST_F(SerialDuplicateTest, TwoItemsWithOneSerialInTheInventory)
{
    inventory1_[12] = Make(kRing, 0, 555);
    inventory1_[40] = Make(kRing, 0, 555);
    EXPECT_EQ(0, gObjInventoryCheckSerialDuplicate(kUser, 555));
    EXPECT_EQ(6, User().CloseCount);
    EXPECT_EQ(0, User().CloseType);
    EXPECT_TRUE(inventory1_[12].IsItem()); // the items stay
    EXPECT_TRUE(inventory1_[40].IsItem());
}

TEST_F(SerialDuplicateTest, TheItemSerialCheckSwitchTurnsTheChecksOff)
{
    inventory1_[12] = Make(kRing, 0, 555);
    inventory1_[13] = Make(kRing, 0, 555);
    gItemSerialCheck = 0;
    EXPECT_NE(0, gObjInventoryCheckSerialDuplicate(kUser, 555));
    EXPECT_EQ(-1, User().CloseCount) << "no close for a check that is off";
    // With the checks off the inventory insertion refuses every copied item (message 259).
    EXPECT_EQ(255, gObjInventoryInsertItem(kUser, Make(kRing, 0, 556)));
    gItemSerialCheck = 1;
    EXPECT_NE(255, gObjInventoryInsertItem(kUser, Make(kRing, 0, 556)));
}

TEST_F(SerialDuplicateTest, ARunningCloseIsNotRestarted)
{
    inventory1_[12] = Make(kRing, 0, 555);
    inventory1_[40] = Make(kRing, 0, 555);
    User().CloseCount = 3;
    User().CloseType = 2;
    EXPECT_EQ(0, gObjInventoryCheckSerialDuplicate(kUser, 555));
    EXPECT_EQ(3, User().CloseCount);
    EXPECT_EQ(2, User().CloseType);
}

TEST_F(SerialDuplicateTest, SerialsThatAreNoSerials)
{
    for (uint64_t serial : {uint64_t{0}, ~uint64_t{0}})
    {
        inventory1_[12] = Make(kRing, 0, serial);
        inventory1_[13] = Make(kRing, 0, serial);
        warehouse_[0] = Make(kRing, 0, serial);
        warehouse_[1] = Make(kRing, 0, serial);
        EXPECT_EQ(1, gObjInventoryCheckSerialDuplicate(kUser, serial));
        EXPECT_EQ(1, gObjWarehouseCheckSerialDuplicate(kUser, serial));
    }
    EXPECT_EQ(-1, User().CloseCount);
}

TEST_F(SerialDuplicateTest, OneInTheInventoryAndOneInTheWarehouse)
{
    inventory1_[12] = Make(kRing, 0, 777);
    warehouse_[0] = Make(kRing, 0, 777);
    EXPECT_EQ(1, gObjInventoryCheckSerialDuplicate(kUser, 777));
    EXPECT_EQ(1, gObjWarehouseCheckSerialDuplicate(kUser, 777));
    warehouse_[100] = Make(kArmour, 0, 777);
    EXPECT_EQ(0, gObjWarehouseCheckSerialDuplicate(kUser, 777));
}

TEST_F(SerialDuplicateTest, InsertionRefusesAThirdCopy)
{
    inventory1_[12] = Make(kRing, 0, 888);
    inventory1_[13] = Make(kRing, 0, 888);
    EXPECT_EQ(255, gObjInventoryInsertItem(kUser, Make(kRing, 0, 888)));
    EXPECT_NE(255, gObjInventoryInsertItem(kUser, Make(kRing, 0, 889)));
}

TEST_F(SerialDuplicateTest, PlayerWarehouseGrid)
{
    EXPECT_EQ(8 * 13, gObjWarehouseRectCheck(kUser, 0, 13, 1, 2));
    EXPECT_EQ(255, gObjWarehouseRectCheck(kUser, 0, 15, 1, 1));
    User().WarehouseExpansion = 1;
    EXPECT_EQ(120, gObjWarehouseInsertItem(kUser, Make(kRing), 120, -1));
    gObjWarehouseMapUpdate(kUser, 120, GRID_TAKEN);
    EXPECT_EQ(GRID_TAKEN, warehouseMap_[120]);
    EXPECT_EQ(1, gObjWarehouseDeleteItem(kUser, 120));
    EXPECT_EQ(GRID_FREE, warehouseMap_[120]);
    EXPECT_EQ(0, gObjChaosBoxInsertItem(kUser, Make(kShield), 0, -1));
    gObjChaosBoxMapUpdate(kUser, 0, GRID_TAKEN);
    EXPECT_EQ(GRID_TAKEN, chaosMap_[9]);
}
}

namespace
{
TEST_F(SerialDuplicateTest, TheSweepKeepsTheLowestPositionOfASerial)
{
    inventory1_[20] = Make(kRing, 0, 777);
    inventory1_[12] = Make(kRing, 0, 777);
    inventory1_[40] = Make(kRing, 0, 777);
    inventory1_[13] = Make(kRing, 0, 0);
    inventory1_[14] = Make(kRing, 0, 0); // serial 0 is never a copy
    int found = 0;
    gObjItemSerialCheck(kUser, found);
    EXPECT_EQ(1, found);
    EXPECT_TRUE(inventory1_[12].IsItem());
    EXPECT_FALSE(inventory1_[20].IsItem());
    EXPECT_FALSE(inventory1_[40].IsItem());
    EXPECT_TRUE(inventory1_[13].IsItem());
    EXPECT_TRUE(inventory1_[14].IsItem());
    EXPECT_EQ(1, userData_->SerialCheckFailed);
}

TEST_F(SerialDuplicateTest, ASweepWithoutCopiesChangesNothing)
{
    inventory1_[12] = Make(kRing, 0, 777);
    inventory1_[13] = Make(kRing, 0, 778);
    int found = 0;
    gObjItemSerialCheck(kUser, found);
    EXPECT_EQ(0, found);
    EXPECT_TRUE(inventory1_[12].IsItem());
    EXPECT_TRUE(inventory1_[13].IsItem());
}
} // namespace
