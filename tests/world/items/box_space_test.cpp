// The space checks of the bag: free spots of a size counted in the open rows only, and room for several items
// of one size at once.
#include "inventory_fixture.h"

#include <algorithm>

using namespace itemtest;

namespace
{
class BoxSpaceTest : public InventoryFixture
{
};

TEST_F(BoxSpaceTest, FreeSpotsCountOnlyTheOpenRows)
{
    EXPECT_EQ(64, gObjInventoryCountFreeSpots(kUser, 1, 1)) << "rows 0-7 without expansions";
    User().InventoryExpansion = 1;
    EXPECT_EQ(96, gObjInventoryCountFreeSpots(kUser, 1, 1));
}

TEST_F(BoxSpaceTest, RoomForSeveralItemsNeedsSeparateAreas)
{
    const CItem square = Make(kShield); // 2 x 2
    // Every band open, rows 22 and 23 left free: four separate 2 x 2 areas.
    User().InventoryExpansion = 4;
    FillRows(0, 22);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(gObjInventoryCanHoldItems(kUser, square, 3));
    EXPECT_TRUE(gObjInventoryCanHoldItems(kUser, square, 4));
    EXPECT_FALSE(gObjInventoryCanHoldItems(kUser, square, 5));
    EXPECT_TRUE(std::all_of(map1_.begin() + 22 * 8, map1_.begin() + 24 * 8, [](uint8_t cell) { return cell == GRID_FREE; }))
        << "the check marks nothing";
}
} // namespace
