// Jewel records that follow a pentagram item to its new owner, and jewel payments of personal shops: two users
// with inventories and errtel tables.
#include "item_test_data.h"
#include "item_extras_fixture.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/items/pentagram_jewel_transfer.h"
#include "world/items/pshop_jewel_payment.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace itemtest;

namespace
{
constexpr int kSeller = 1;
constexpr int kBuyer = 2;

struct UserBoxes
{
    std::array<CItem, INVENTORY_POSITIONS> inventory;
    std::array<uint8_t, INVENTORY_GRID_BYTES> map;
    std::array<ErrtelRecord, ERRTEL_RECORD_COUNT> errtels;
};

class TwoUsersTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<TempDir>();
        OpenItemScript(dir_->Write("Items/ItemList.xml", kExtrasItemListXml));
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override
    {
        AllocateTable(3);
        savedTable_ = gObj;
        savedFirstUser_ = gConfigread.FirstUserIndex;
        savedTotal_ = gConfigread.TotalObjectCount;
        objects_ = std::make_unique<OBJECT_DATA[]>(3);
        gObj = objects_.get();
        gConfigread.FirstUserIndex = 1;
        gConfigread.TotalObjectCount = 3;
        for (int i : {kSeller, kBuyer})
        {
            OBJECT_DATA& u = gObj[i];
            UserBoxes& b = boxes_[static_cast<size_t>(i)];
            b.inventory.fill(CItem());
            b.map.fill(GRID_FREE);
            b.errtels.fill(ErrtelRecord{});
            u.m_Index = i;
            u.Type = OBJ_USER;
            u.Connected = PLAYER_PLAYING;
            u.pInventory = u.Inventory1 = b.inventory.data();
            u.pInventoryMap = u.InventoryMap1 = b.map.data();
            u.ErrtelTable1 = b.errtels.data();
            std::snprintf(u.Name, sizeof(u.Name), i == kSeller ? "seller" : "buyer");
        }
    }

    void TearDown() override
    {
        gObj = savedTable_;
        gConfigread.FirstUserIndex = savedFirstUser_;
        gConfigread.TotalObjectCount = savedTotal_;
        gObjFreeTable();
    }

    static CItem Make(int code, int level = 0)
    {
        CItem item;
        item.m_Level = static_cast<int16_t>(level);
        item.m_Durability = 1.0f;
        item.Build(code, 0, 0, 0, 0, 0, 0, nullptr, 255, 0);
        return item;
    }

    void Put(int user, const CItem& item, int position)
    {
        ASSERT_NE(255, gObjInventoryInsertItemAt(user, item, position, false));
    }

    // A jewel record of the user's table at a slot.
    void Jewel(int user, int slot, uint8_t index, uint8_t level)
    {
        PentagramJewelRecord r = FreePentagramJewel();
        r.JewelIndex = index;
        r.MainAttribute = 2;
        r.ItemType = 12;
        r.ItemIndex = 221;
        r.JewelLevel = level;
        WritePentagramJewel(gObj[user], slot, r);
    }

    int UsedIndexes(int user) const
    {
        int n = 0;
        for (int s = 0; s < ERRTEL_RECORD_COUNT; ++s)
            n += ReadPentagramJewel(gObj[user], s).JewelIndex != PENTAGRAM_JEWEL_FREE;
        return n;
    }

    static inline std::unique_ptr<TempDir> dir_;
    std::unique_ptr<OBJECT_DATA[]> objects_;
    std::array<UserBoxes, 3> boxes_;
    OBJECT_DATA* savedTable_ = nullptr;
    int32_t savedFirstUser_ = 0, savedTotal_ = 0;
};

// ---- jewel records ------------------------------------------------------------------------------------------

TEST_F(TwoUsersTest, JewelRecordsMoveToTheLowestFreeIndexesOfTheNewOwner)
{
    CItem pentagram = Make(kPentagramItem);
    const uint8_t sockets[5] = {40, 254, 41, 255, 254};
    std::copy(std::begin(sockets), std::end(sockets), pentagram.m_Socket);
    Jewel(kSeller, 0, 40, 3);
    Jewel(kSeller, 7, 41, 5);
    Jewel(kBuyer, 0, 0, 1); // the buyer uses index 0 already
    Put(kBuyer, pentagram, 20);

    int result = -1;
    EXPECT_EQ(TransPentagramJewelInfo(kBuyer, 20, kSeller, pentagram, result), 0);
    EXPECT_EQ(result, 0);
    const CItem& bought = gObj[kBuyer].pInventory[20];
    EXPECT_EQ(bought.m_Socket[0], 1);
    EXPECT_EQ(bought.m_Socket[2], 2);
    EXPECT_EQ(bought.m_Socket[1], 254);
    EXPECT_EQ(UsedIndexes(kSeller), 0);
    EXPECT_EQ(UsedIndexes(kBuyer), 3);
    const PentagramJewelRecord second = ReadPentagramJewel(gObj[kBuyer], 2);
    EXPECT_EQ(second.JewelIndex, 2);
    EXPECT_EQ(second.JewelLevel, 5);
    EXPECT_EQ(second.Box, 0);
}

TEST_F(TwoUsersTest, APartialTransferStaysPartial)
{
    CItem pentagram = Make(kPentagramItem);
    pentagram.m_Socket[0] = 40;
    pentagram.m_Socket[1] = 77; // the seller holds no record of it
    pentagram.m_Socket[2] = 41;
    Jewel(kSeller, 0, 40, 3);
    Jewel(kSeller, 1, 41, 3);
    Put(kBuyer, pentagram, 20);
    int result = -1;
    TransPentagramJewelInfo(kBuyer, 20, kSeller, pentagram, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(UsedIndexes(kBuyer), 1);
    EXPECT_EQ(UsedIndexes(kSeller), 1); // 41 stays with the seller
    const CItem& bought = gObj[kBuyer].pInventory[20];
    EXPECT_EQ(bought.m_Socket[0], 0);
    // No record of 77 came across: the socket names no record of the new owner it never received.
    EXPECT_EQ(bought.m_Socket[1], 77);
    EXPECT_EQ(bought.m_Socket[2], 41);
}

TEST_F(TwoUsersTest, AnItemWithoutFilledSocketsMovesNothing)
{
    CItem pentagram = Make(kPentagramItem);
    const uint8_t sockets[5] = {254, 255, 254, 255, 254};
    std::copy(std::begin(sockets), std::end(sockets), pentagram.m_Socket);
    Put(kBuyer, pentagram, 20);
    int moved = 0;
    TransPentagramJewelInfo(kBuyer, 20, kSeller, pentagram, moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(CheckPentagramJewelIndexSpace(kBuyer, pentagram), 1);
}

TEST_F(TwoUsersTest, AFullTableHasNoSpaceForAFilledSocket)
{
    for (int s = 0; s < ERRTEL_RECORD_COUNT; ++s)
        Jewel(kBuyer, s, static_cast<uint8_t>(s), 0);
    CItem pentagram = Make(kPentagramItem);
    pentagram.m_Socket[0] = 3;
    EXPECT_EQ(CheckPentagramJewelIndexSpace(kBuyer, pentagram), 0);
    Jewel(kBuyer, 100, PENTAGRAM_JEWEL_FREE, 0);
    EXPECT_EQ(CheckPentagramJewelIndexSpace(kBuyer, pentagram), 1);
}

// ---- jewel payment ------------------------------------------------------------------------------------------

TEST(PShopJewelCommissionTest, ThreePercentRoundedAndCappedAtFifty)
{
    const std::pair<int, int> cases[] = {{100, 3}, {2000, 50}, {16, 0}, {17, 1}, {1666, 50}, {1650, 50}, {1000, 30}};
    for (const auto& [price, commission] : cases)
        EXPECT_EQ(PShopJewelCommission(price), commission) << price;
}

TEST_F(TwoUsersTest, APaymentPlanUsesTheLargestBundlesAndRetriesOnce)
{
    struct Case
    {
        const char* name;
        int price;
        int n30, n20, n10, singles;
        int result;
        int t30, t20, t10, t1;
    };
    const Case cases[] = {
        {"bundles of 30 and singles", 100, 3, 0, 0, 10, 0, 3, 0, 0, 10},
        {"one 30 fewer when singles run short", 40, 1, 2, 0, 0, 0, 0, 2, 0, 0},
        {"retry that still falls short", 40, 1, 0, 0, 5, 14, 0, 0, 0, 0},
        {"20 and 10 bundles below 30", 50, 0, 2, 1, 0, 0, 0, 2, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PShopJewelCounts holdings;
        holdings.Bundles[PSHOP_JEWEL_BLESS][2] = c.n30;
        holdings.Bundles[PSHOP_JEWEL_BLESS][1] = c.n20;
        holdings.Bundles[PSHOP_JEWEL_BLESS][0] = c.n10;
        holdings.Singles[PSHOP_JEWEL_BLESS] = c.singles;
        const PShopJewelPrices prices = {c.price, 0, 0};
        PShopJewelPlan plan;
        EXPECT_EQ(PShopPlanJewelPayment(kBuyer, kSeller, prices, holdings, plan), c.result);
        if (c.result != 0)
            continue;
        EXPECT_EQ(plan.Bundles30[0], c.t30);
        EXPECT_EQ(plan.Bundles20[0], c.t20);
        EXPECT_EQ(plan.Bundles10[0], c.t10);
        EXPECT_EQ(plan.Singles[0], c.t1);
    }
}

TEST_F(TwoUsersTest, EachKindFailsWithItsOwnCode)
{
    PShopJewelCounts none;
    PShopJewelPlan plan;
    EXPECT_EQ(PShopPlanJewelPayment(kBuyer, kSeller, {0, 1, 0}, none, plan), 15);
    EXPECT_EQ(PShopPlanJewelPayment(kBuyer, kSeller, {0, 0, 1}, none, plan), 16);
    gObj[kSeller].Connected = 2;
    EXPECT_EQ(PShopPlanJewelPayment(kBuyer, kSeller, {5, 0, 0}, none, plan), 0);
}

TEST_F(TwoUsersTest, CountsTakesAndCreates)
{
    Put(kBuyer, Make(kBlessBundle, 2), 12);
    Put(kBuyer, Make(kBlessBundle, 2), 13);
    Put(kBuyer, Make(kBlessBundle, 2), 14);
    Put(kBuyer, Make(kBlessBundle, 1), 15);
    for (int p = 16; p < 26; ++p)
        Put(kBuyer, Make(kBless), p);
    Put(kBuyer, Make(kChaosJewel), 26);
    PShopJewelCounts counts;
    ASSERT_EQ(PShopCountJewels(kBuyer, counts), 1);
    EXPECT_EQ(counts.Bundles[PSHOP_JEWEL_BLESS][2], 3);
    EXPECT_EQ(counts.Bundles[PSHOP_JEWEL_BLESS][1], 1);
    EXPECT_EQ(counts.Singles[PSHOP_JEWEL_BLESS], 10);
    EXPECT_EQ(counts.Singles[PSHOP_JEWEL_CHAOS], 1);
    EXPECT_EQ(PShopCountJewels(0, counts), 0);

    const PShopJewelPrices prices = {100, 0, 0};
    PShopJewelPlan plan;
    ASSERT_EQ(PShopPlanJewelPayment(kBuyer, kSeller, prices, counts, plan), 0);
    EXPECT_EQ(PShopCheckSellerJewelRoom(kBuyer, kSeller, 100, 0, 0), 1);
    EXPECT_EQ(PShopTransferJewels(kBuyer, kSeller, prices, plan), 0);
    PShopJewelCounts left;
    PShopCountJewels(kBuyer, left);
    EXPECT_EQ(left.Bundles[PSHOP_JEWEL_BLESS][2], 0);
    EXPECT_EQ(left.Bundles[PSHOP_JEWEL_BLESS][1], 1); // not in the plan
    EXPECT_EQ(left.Singles[PSHOP_JEWEL_BLESS], 0);
    // 97 jewels for the seller: three bundles of 30 and seven singles.
    EXPECT_EQ(gObj[kSeller].OffTradeJewelDeliveries, 10);
}

TEST_F(TwoUsersTest, ASellerWithoutRoomIsRefusedBeforeAnythingMoves)
{
    // 8 open rows of 8 cells: fill all but 9 single cells.
    for (int p = 12; p < 12 + 64 - 9; ++p)
        Put(kSeller, Make(kBless), p);
    EXPECT_EQ(PShopCheckSellerJewelRoom(kBuyer, kSeller, 100, 0, 0), 100);
    EXPECT_EQ(PShopCheckSellerJewelRoom(kBuyer, kSeller, 31, 0, 0), 1); // 30 after the commission: one bundle
    EXPECT_EQ(PShopCheckSellerJewelRoom(0, kSeller, 1, 0, 0), 0);
}
} // namespace
