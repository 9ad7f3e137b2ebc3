// What the client of a player hears when the item code changes his items: emptied and shrunk stacks,
// the zen a mix took, an inventory sent again when a timed item stops working.
#include "../objects/world_objects_fixture.h"
#include "option_test_data.h"

#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_380.h"
#include "world/items/item_stack.h"
#include "world/items/period_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace optiontest;

namespace
{
using Bytes = std::vector<uint8_t>;

class ItemClientMessagesTest : public WorldObjectsTest
{
protected:
    static void SetUpTestSuite()
    {
        items_ = new TempDir();
        LoadOptionItems(*items_);
    }
    static void TearDownTestSuite()
    {
        ResetItemTables(*items_);
        delete items_;
        items_ = nullptr;
    }
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        OBJECT_DATA& u = User(kFirstUser, "hero", 0, 100, 100);
        std::fill(u.pInventoryMap, u.pInventoryMap + INVENTORY_MAP_SIZE, GRID_FREE); // as the set-up leaves it
        ClearSent();
    }

    static TempDir* items_;
};
TempDir* ItemClientMessagesTest::items_ = nullptr;
} // namespace

TEST_F(ItemClientMessagesTest, CountedDeleteTellsTheClientEachChangedPosition)
{
    gItemStack.LoadScript(dir_.Write("ItemStack.txt", "7169 3 -1\n"));
    ASSERT_EQ(12, gObjInventoryInsertItem(kFirstUser, MakeItem(kPotion, 0, 0, 0, 0, 0, nullptr, 3.0f)));
    ASSERT_EQ(13, gObjInventoryInsertItem(kFirstUser, MakeItem(kPotion, 0, 0, 0, 0, 0, nullptr, 3.0f)));
    ClearSent();

    gObjInventoryDeleteItemCount(kFirstUser, kPotion, 0, 5);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, (Bytes{0xC1, 0x05, 0x28, 12, 1})) << "the emptied stack goes";
    EXPECT_EQ(sent[1].bytes, (Bytes{0xC1, 0x06, 0x2A, 13, 1, 0})) << "one left of the other";
    gItemStack.LoadScript(dir_.Write("Empty.txt", "end"));
}

TEST_F(ItemClientMessagesTest, MixFeeIsShownAsTheZenLeft)
{
    gItemSystemFor380.LoadScript(dir_.Write(
        "Item380Option.xml", "<Item380Option><Mix Enable=\"1\" JewelOfHarmonyCount=\"1\" JewelOfGuardianCount=\"1\" "
                             "ReqMoney=\"1000000\"><SuccessRate Grade1=\"100\" Grade2=\"100\" Grade3=\"100\" "
                             "Grade4=\"100\"/></Mix><ItemOption><Item Cat=\"0\" Index=\"20\" Option1=\"1\" "
                             "Value1=\"10\" Option2=\"7\" Value2=\"500\"/></ItemOption></Item380Option>"));
    OBJECT_DATA& u = gObj[kFirstUser];
    u.pChaosBox[0] = MakeItem(kCrimsonBlade, 13, 1);
    u.pChaosBox[1] = MakeItem(kHarmonyJewel);
    u.pChaosBox[2] = MakeItem(kGuardianJewel);
    for (int slot = 0; slot < 3; ++slot)
        u.pChaosBoxMap[slot] = 0;
    u.Money = 20000000;

    EXPECT_EQ(1, gItemSystemFor380.Mix380Item(&u));
    const auto money = FramesTo(kFirstUser, 0xC3, 0x22);
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0][3], 0xFE);
    // 19000000 = 0x0121EAC0, high byte first
    EXPECT_EQ(Bytes(money[0].begin() + 6, money[0].begin() + 10), (Bytes{0x01, 0x21, 0xEA, 0xC0}));
}

TEST_F(ItemClientMessagesTest, DisabledTimedItemResendsTheInventory)
{
    CPeriodItemEx period;
    period.Initialize();
    period.SetStorageSender([](const void*, int) { return true; });
    OBJECT_DATA& u = gObj[kFirstUser];
    u.DBNumber = 4242;
    ASSERT_EQ(0, period.AddUser(&u));
    u.pInventory[12] = MakeItem(kBlade);
    u.pInventory[12].m_Period = PERIOD_TIME_LIMITED;
    ClearSent();

    EXPECT_EQ(1, period.SetDisableItem(&u, 12));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC4, 0xF3).size(), 1u) << "the client sees the item disabled";
    ClearSent();
    EXPECT_EQ(0, period.SetDisableItem(&u, 13)); // not a timed item: nothing to tell
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC4, 0xF3).empty());
}

TEST_F(ItemClientMessagesTest, SocketLifeAndManaOptionsRefreshTheBars)
{
    OBJECT_DATA& u = gObj[kFirstUser];
    u.MaxLife = 1000;
    u.AddLife = 0;
    u.Life = 700;
    u.MaxMana = 400;
    u.Mana = 50;
    u.MaxBP = 30;
    u.BP = 10;

    gItemSocketOptionSystem.ApplySocketOption(&u, 22, 2, 10); // 10 % more life
    const auto life = FramesTo(kFirstUser, 0xC1, 0x26);
    ASSERT_EQ(life.size(), 2u);
    EXPECT_EQ(life[0][3], 0xFE) << "the new maximum first";
    EXPECT_EQ(life[0][4] << 8 | life[0][5], 1100);
    EXPECT_EQ(life[1][3], 0xFF);
    EXPECT_EQ(life[1][4] << 8 | life[1][5], 700);

    ClearSent();
    gItemSocketOptionSystem.ApplySocketOption(&u, 25, 2, 10); // stamina: the mana message carries it
    const auto mana = FramesTo(kFirstUser, 0xC1, 0x27);
    ASSERT_EQ(mana.size(), 2u);
    EXPECT_EQ(mana[0][3], 0xFE);
    EXPECT_EQ(mana[1][3], 0xFF);
}
