#include "inventory_fixture.h"

using namespace itemtest;

namespace
{
class InventoryTransactionTest : public InventoryFixture
{
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        // Before the trade: a sword worn, an armour in the bag, a ring for sale in the shop area.
        ASSERT_EQ(0, gObjInventoryInsertItemAt(kUser, Make(kSword, 0, 100), 0, false));
        ASSERT_EQ(12, gObjInventoryInsertItemAt(kUser, Make(kArmour, 0, 101), 12, false));
        ASSERT_EQ(204, gObjInventoryInsertItemAt(kUser, Make(kRing, 0, 102), 204, false));
        event1_[0] = Make(kPotion, 0, 0, 2.0f);
        eventMap1_[0] = GRID_TAKEN;
        map1_[224] = 0x5A; // the byte of no cell
        magic_[0].m_Skill = 21;
        magic_[0].m_Level = 1;
        // What a previous transaction left in the transaction copy.
        inventory2_[205] = Make(kJewel, 0, 900);
    }

    // The trade: the armour and the shop ring leave, a helm and a jewel for the shop arrive.
    void Trade()
    {
        gObjInventoryDeleteItem(kUser, 12);
        gObjInventoryDeleteItem(kUser, 204);
        ASSERT_EQ(40, gObjInventoryInsertItemAt(kUser, Make(kHelm, 0, 103), 40, false));
        ASSERT_EQ(206, gObjInventoryInsertItemAt(kUser, Make(kJewel, 0, 104), 206, false));
        User().pEventInventory[0].Clear();
        magic_[0].m_Skill = 99;
    }
};

TEST_F(InventoryTransactionTest, OpenWorksOnTheTransactionCopy)
{
    ASSERT_EQ(1, gObjInventoryTransaction(kUser));
    EXPECT_EQ(TRANSACTION_OPEN, User().pTransaction);
    EXPECT_EQ(inventory2_.data(), User().pInventory);
    EXPECT_EQ(map2_.data(), User().pInventoryMap);
    EXPECT_EQ(event2_.data(), User().pEventInventory);
    // The working view shows the saved shop area, not what an old transaction left.
    EXPECT_EQ(102u, User().pInventory[204].m_Serial);
    EXPECT_FALSE(User().pInventory[205].IsItem());
    EXPECT_EQ(0x5A, map2_[224]);
    EXPECT_EQ(21, magicBackup_[0].m_Skill);
}

TEST_F(InventoryTransactionTest, FailedTradeRollsBackEveryPosition)
{
    const auto savedInventory = inventory1_;
    const auto savedMap = map1_;
    ASSERT_EQ(1, gObjInventoryTransaction(kUser));
    Trade();
    ASSERT_EQ(1, gObjInventoryRollback(kUser));

    EXPECT_EQ(TRANSACTION_ROLLED_BACK, User().pTransaction);
    EXPECT_EQ(inventory1_.data(), User().pInventory);
    EXPECT_EQ(map1_.data(), User().pInventoryMap);
    EXPECT_EQ(event1_.data(), User().pEventInventory);
    for (int position = 0; position < INVENTORY_POSITIONS; ++position)
    {
        EXPECT_EQ(savedInventory[position].m_Code, inventory1_[position].m_Code) << position;
        EXPECT_EQ(savedInventory[position].m_Serial, inventory1_[position].m_Serial) << position;
        EXPECT_FALSE(inventory2_[position].IsItem()) << position;
    }
    EXPECT_EQ(savedMap, map1_);
    EXPECT_TRUE(event1_[0].IsItem());
    EXPECT_EQ(21, magic_[0].m_Skill);
    EXPECT_EQ(1, magic_[0].m_Level);
}

TEST_F(InventoryTransactionTest, CommitKeepsTheTradeIncludingTheShopArea)
{
    ASSERT_EQ(1, gObjInventoryTransaction(kUser));
    Trade();
    ASSERT_EQ(1, gObjInventoryCommit(kUser));
    EXPECT_EQ(TRANSACTION_COMMITTED, User().pTransaction);
    EXPECT_EQ(inventory1_.data(), User().pInventory);
    EXPECT_FALSE(inventory1_[12].IsItem());
    EXPECT_FALSE(inventory1_[204].IsItem()); // the sold ring does not come back as a copy
    EXPECT_EQ(104u, inventory1_[206].m_Serial);
    EXPECT_FALSE(inventory1_[205].IsItem());
    EXPECT_EQ(103u, inventory1_[40].m_Serial);
    EXPECT_EQ(GRID_TAKEN, map1_[(40 - 12)]);
    EXPECT_EQ(GRID_FREE, map1_[0]);
    EXPECT_FALSE(event1_[0].IsItem());
    EXPECT_EQ(99, magic_[0].m_Skill); // the skill list is not touched by a commit
}

TEST_F(InventoryTransactionTest, StateRules)
{
    // Commit and rollback need an open transaction.
    for (uint8_t state : {TRANSACTION_NONE, TRANSACTION_COMMITTED, TRANSACTION_ROLLED_BACK})
    {
        User().pTransaction = state;
        EXPECT_EQ(0, gObjInventoryCommit(kUser)) << int(state);
        EXPECT_EQ(0, gObjInventoryRollback(kUser)) << int(state);
        EXPECT_EQ(state, User().pTransaction);
    }
    User().pTransaction = TRANSACTION_NONE;
    ASSERT_EQ(1, gObjInventoryTransaction(kUser));
    User().pInventory[13] = Make(kRing);
    EXPECT_EQ(0, gObjInventoryTransaction(kUser)); // a player may not open twice
    EXPECT_TRUE(inventory2_[13].IsItem());
    EXPECT_EQ(inventory2_.data(), User().pInventory);

    userData_->IsBot = 1; // a bot opens again and copies again
    EXPECT_EQ(1, gObjInventoryTransaction(kUser));
    EXPECT_FALSE(inventory2_[13].IsItem());
}

TEST_F(InventoryTransactionTest, FixInventoryPointer)
{
    EXPECT_TRUE(gObjFixInventoryPointer(kUser));
    ASSERT_EQ(1, gObjInventoryTransaction(kUser));
    EXPECT_FALSE(gObjFixInventoryPointer(kUser)); // in the middle of a trade: left alone
    EXPECT_EQ(inventory2_.data(), User().pInventory);
    EXPECT_EQ(TRANSACTION_OPEN, User().pTransaction);

    User().pTransaction = TRANSACTION_COMMITTED; // a stray pointer to copy 2
    EXPECT_FALSE(gObjFixInventoryPointer(kUser));
    EXPECT_EQ(inventory1_.data(), User().pInventory);
    EXPECT_EQ(map1_.data(), User().pInventoryMap);
    EXPECT_FALSE(inventory2_[0].IsItem());

    User().pInventory = nullptr;
    EXPECT_FALSE(gObjFixInventoryPointer(kUser));
    EXPECT_EQ(inventory1_.data(), User().pInventory);

    User().Connected = PLAYER_LOGGED;
    EXPECT_FALSE(gObjFixInventoryPointer(kUser));
    EXPECT_FALSE(gObjFixInventoryPointer(7));
}
}
