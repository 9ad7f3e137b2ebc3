#include "inventory_fixture.h"

#include "world/items/item_stack.h"
#include "world/objects/map_item.h"

using namespace itemtest;

namespace
{
class InventoryTest : public InventoryFixture
{
};

TEST_F(InventoryTest, InsertAtTheFirstFreePlace)
{
    EXPECT_EQ(12, gObjInventoryInsertItem(kUser, Make(kRing)));
    EXPECT_EQ(13, gObjInventoryInsertItem(kUser, Make(kArmour))); // 2 x 3 beside the ring
    EXPECT_EQ(15, gObjInventoryInsertItem(kUser, Make(kShield)));
    for (int cell : {0, 1, 2, 9, 10, 17, 18, 3, 4, 11, 12})
        EXPECT_EQ(GRID_TAKEN, map1_[cell]) << cell;
    EXPECT_EQ(GRID_FREE, map1_[5]);
    EXPECT_EQ(kArmour, inventory1_[13].m_Code);
    EXPECT_FALSE(inventory1_[14].IsItem()); // covered cells hold no item
    EXPECT_EQ(255, gObjInventoryInsertItem(kUser, CItem()));
}

TEST_F(InventoryTest, FullMainBagAndTheClosedBand)
{
    FillRows(0, 8);
    EXPECT_EQ(255, gObjInventoryInsertItemOpen(kUser, Make(kRing)));
    EXPECT_FALSE(gObjInventoryHasAnyRoom(kUser));
    EXPECT_FALSE(gObjInventoryHasRoom(kUser, 1, 1));
    EXPECT_EQ(76, gObjInventoryFindFreePos(kUser, Make(kRing)));
    EXPECT_EQ(76, gObjInventoryInsertItem(kUser, Make(kRing))); // the plain insertion takes closed bands

    User().InventoryExpansion = 1;
    EXPECT_TRUE(gObjInventoryHasAnyRoom(kUser));
    EXPECT_TRUE(gObjInventoryHasRoom(kUser, 3, 2));
    EXPECT_EQ(77, gObjInventoryInsertItemOpen(kUser, Make(kRing)));
    EXPECT_EQ(77 + 1, gObjInventoryFitsAt(kUser, Make(kArmour), 78));
    EXPECT_EQ(255, gObjInventoryFitsAt(kUser, Make(kArmour), 77));
}

TEST_F(InventoryTest, TallItemsNeverCrossABand)
{
    FillRows(0, 7);
    // Row 7 is free, but an item two rows high does not start there.
    EXPECT_EQ(76, gObjInventoryInsertItem(kUser, Make(kSword)));
    User().InventoryExpansion = 4;
    for (int row : {7, 11, 15, 19, 23})
        EXPECT_EQ(255, gObjInventoryRectCheck(kUser, 7, row, 1, 2)) << row;
    EXPECT_EQ(254, gObjInventoryRectCheck(kUser, 7, 27, 1, 2)); // beyond the grid
    EXPECT_EQ(InventoryBagPosition(7, 26), gObjInventoryRectCheck(kUser, 7, 26, 1, 2));
}

TEST_F(InventoryTest, RectangleResults)
{
    struct Case
    {
        bool open;
        int x, y, width, height, expected;
    };
    const Case cases[] = {
        {false, 7, 0, 2, 1, 255},      // beyond the last column
        {false, 0, 26, 1, 3, 254},     // beyond row 27
        {false, 0, 24, 1, 4, 204},     // the shop area is always open
        {false, 0, 8, 1, 1, 76},       // a closed band: the plain test accepts it
        {true, 0, 8, 1, 1, 254},       // the open-rows test does not
        {true, 0, 6, 1, 3, 254},
        {true, 0, 5, 2, 3, 12 + 40},
    };
    for (const Case& c : cases)
    {
        const int result = c.open ? gObjInventoryRectCheckOpen(kUser, c.x, c.y, c.width, c.height)
                                  : gObjInventoryRectCheck(kUser, c.x, c.y, c.width, c.height);
        EXPECT_EQ(c.expected, result) << c.open << " " << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

TEST_F(InventoryTest, InsertAtAGivenPosition)
{
    EXPECT_EQ(20, gObjInventoryInsertItemAt(kUser, Make(kArmour), 20, false));
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kRing), 20, false)); // taken
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kRing), 29, false)); // covered by the armour
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kRing), 237, false));
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, CItem(), 40, false));
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kSword), 68, false)); // four rows from row 7
    EXPECT_EQ(254, gObjInventoryInsertItemAt(kUser, Make(kRing), 76, false));  // closed band
    EXPECT_EQ(204, gObjInventoryInsertItemAt(kUser, Make(kRing), 204, false)); // shop area
    User().InventoryExpansion = 1;
    EXPECT_EQ(76, gObjInventoryInsertItemAt(kUser, Make(kRing), 76, false));
    EXPECT_EQ(GRID_TAKEN, map1_[64]);
}

TEST_F(InventoryTest, EquipmentPositionsCheckTheClassAlways)
{
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kWizardArmour), 3, false));
    // Too weak for the rules, but the rule flag is clear.
    User().Strength = 1;
    EXPECT_EQ(0, gObjInventoryInsertItemAt(kUser, Make(kSword), 0, false));
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kSword), 1, true));
    // Class stage: permission 2 needs stage 1.
    User().Class = 3;
    User().Strength = 500;
    EXPECT_EQ(255, gObjInventoryInsertItemAt(kUser, Make(kMagicGladiatorArmour), 3, false));
    User().ChangeUp = 1;
    EXPECT_EQ(3, gObjInventoryInsertItemAt(kUser, Make(kMagicGladiatorArmour), 3, false));
}

TEST_F(InventoryTest, DeleteFreesTheCells)
{
    ASSERT_EQ(12, gObjInventoryInsertItem(kUser, Make(kArmour)));
    EXPECT_TRUE(gObjInventoryDeleteItem(kUser, 12));
    EXPECT_FALSE(inventory1_[12].IsItem());
    for (int i = 0; i < 224; ++i)
        ASSERT_EQ(GRID_FREE, map1_[i]) << i;
    EXPECT_TRUE(gObjInventoryDeleteItem(kUser, 300)); // outside: nothing happens
    ASSERT_EQ(0, gObjInventoryInsertItemAt(kUser, Make(kSword), 0, false));
    EXPECT_TRUE(gObjInventoryDeleteItem(kUser, 0));
    EXPECT_FALSE(inventory1_[0].IsItem());
}

TEST_F(InventoryTest, MapUpdateIgnoresEquipmentAndTheLastPosition)
{
    inventory1_[5] = Make(kArmour);
    gObjInventoryMapUpdate(kUser, 5, GRID_TAKEN);
    inventory1_[236] = Make(kPentagram);
    gObjInventoryMapUpdate(kUser, 236, GRID_TAKEN);
    for (uint8_t cell : map1_)
        EXPECT_EQ(GRID_FREE, cell);
}

TEST_F(InventoryTest, StacksCountDeleteAndShopAdd)
{
    TempDir dir;
    gItemStack.LoadScript(dir.Write("ItemStack.txt", "7169 3 -1\n"));
    ASSERT_EQ(12, gObjInventoryInsertItem(kUser, Make(kPotion, 0, 0, 3.0f)));
    ASSERT_EQ(13, gObjInventoryInsertItem(kUser, Make(kPotion, 0, 0, 3.0f)));
    ASSERT_EQ(14, gObjInventoryInsertItem(kUser, Make(kPotion, 1, 0, 2.0f)));
    EXPECT_EQ(6, gObjInventoryCountItem(kUser, kPotion, 0));
    EXPECT_EQ(8, gObjInventoryCountItem(kUser, kPotion, -1));
    EXPECT_EQ(14, gObjInventoryFindItem(kUser, kPotion, 1));
    EXPECT_EQ(-1, gObjInventoryFindItem(kUser, kJewel, -1));

    gObjInventoryDeleteItemCount(kUser, kPotion, 0, 5);
    EXPECT_FALSE(inventory1_[12].IsItem());
    EXPECT_FLOAT_EQ(1.0f, inventory1_[13].m_Durability);
    EXPECT_EQ(GRID_FREE, map1_[0]);

    // A stack of 2 has no room for 2 more; the stack of 1 does.
    EXPECT_EQ(1, gObjShopItemStackAdd(kUser, kPotion, 2, 0));
    EXPECT_FLOAT_EQ(3.0f, inventory1_[13].m_Durability);
    EXPECT_EQ(0, gObjShopItemStackAdd(kUser, kPotion, 2, 1));

    // Items without a stack row count one each.
    gItemStack.LoadScript(dir.Write("Empty.txt", "end"));
    EXPECT_EQ(1, gObjInventoryCountItem(kUser, kPotion, 0));
}

TEST_F(InventoryTest, DeleteCountOfPlainItems)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(255, gObjInventoryInsertItem(kUser, Make(kJewel)));
    gObjInventoryDeleteItemCount(kUser, kJewel, 0, 2);
    EXPECT_EQ(1, gObjInventoryCountItem(kUser, kJewel, -1));
    EXPECT_EQ(14, gObjInventoryFindItem(kUser, kJewel, 0));
}

TEST_F(InventoryTest, DurabilityDown)
{
    ASSERT_EQ(12, gObjInventoryInsertItem(kUser, Make(kPotion, 0, 0, 1.0f)));
    ASSERT_EQ(13, gObjInventoryInsertItem(kUser, Make(kPotion, 0, 0, 3.0f)));
    EXPECT_EQ(0, gObjInventoryItemDurabilityDown(kUser, 12));
    EXPECT_FLOAT_EQ(1.0f, inventory1_[12].m_Durability);
    EXPECT_EQ(1, gObjInventoryItemDurabilityDown(kUser, 13));
    EXPECT_FLOAT_EQ(2.0f, inventory1_[13].m_Durability);
    EXPECT_EQ(0, gObjInventoryItemDurabilityDown(kUser, 14));
    EXPECT_EQ(1, gObjInventoryItemDurabilityDown(kUser, 210));
    event1_[3] = Make(kPotion, 0, 0, 2.0f);
    EXPECT_EQ(1, gObjEventInventoryItemDurabilityDown(kUser, 3));
    EXPECT_FLOAT_EQ(1.0f, event1_[3].m_Durability);
}

TEST_F(InventoryTest, ShopAndGroundItems)
{
    EXPECT_EQ(12, gObjInventoryInsertShopItem(kUser, Make(kRing, 0, 77)));
    EXPECT_EQ(0u, inventory1_[12].m_Serial);

    CMapItem ground;
    ground.m_Level = 3;
    ground.m_Durability = 18.0f;
    ground.m_Harmony = 0x35;
    ground.m_Serial = 4242;
    ground.Build(kSword, 1, 1, 2, 0x01, 0, 0, nullptr, 255, 0);
    ground.m_Period = 1;
    ASSERT_EQ(13, gObjInventoryInsertGroundItem(kUser, ground));
    const CItem& picked = inventory1_[13];
    EXPECT_EQ(kSword, picked.m_Code);
    EXPECT_EQ(3, picked.m_Level);
    EXPECT_EQ(4242u, picked.m_Serial);
    EXPECT_EQ(0x01, picked.m_Excellent);
    EXPECT_EQ(2, picked.m_OptionLevel);
    EXPECT_EQ(0, picked.m_Period);        // no period flag from the ground
    EXPECT_EQ(0x35, picked.m_Harmony);    // the harmony option is kept
    EXPECT_FLOAT_EQ(18.0f, picked.m_Durability);
}

TEST_F(InventoryTest, EventMapNpcIsNeverTrue)
{
    EXPECT_FALSE(gObjCheckEventMapNpc(kUser));
}

TEST_F(InventoryTest, NonUserIndexesAreRefused)
{
    EXPECT_EQ(255, gObjInventoryInsertItem(0, Make(kRing)));
    EXPECT_EQ(255, gObjInventoryInsertItemAt(5, Make(kRing), 12, false));
    EXPECT_EQ(0, gObjInventoryCountItem(-1, kRing, -1));
    EXPECT_EQ(0, gObjInventoryTransaction(0));
}
}
