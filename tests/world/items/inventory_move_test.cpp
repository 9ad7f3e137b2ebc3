// Moves inside a player's inventory: stacks that merge or overflow, a move onto the item's own cells, the
// client's picture of the item checked against the server's, and positions a box does not have.
#include "inventory_fixture.h"
#include "world/items/inventory_move.h"
#include "world/wire/item_encoding.h"

#include <tuple>

using namespace itemtest;

namespace
{
class InventoryMoveTest : public InventoryFixture
{
protected:
    // The move with the client's picture of the source item; (result, source changed, target changed).
    std::tuple<int, int, int> Move(int source, int target, int sourceKind = BOX_INVENTORY,
                                   int targetKind = BOX_INVENTORY)
    {
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, User().pInventory[source]);
        return MoveAs(source, target, info, sourceKind, targetKind);
    }
    std::tuple<int, int, int> MoveAs(int source, int target, uint8_t* info, int sourceKind = BOX_INVENTORY,
                                     int targetKind = BOX_INVENTORY)
    {
        uint8_t sourceChanged = 0;
        uint8_t targetChanged = 0;
        const int result =
            gObjInventoryMoveItem(kUser, source, target, sourceChanged, targetChanged, sourceKind, targetKind, info);
        return {result, sourceChanged, targetChanged};
    }
    int Potions() const
    {
        int count = 0;
        for (const CItem& item : inventory1_)
            count += item.m_Code == kPotion ? static_cast<int>(item.m_Durability) : 0;
        return count;
    }
    void Put(const CItem& item, int position)
    {
        ASSERT_EQ(position, gObjInventoryInsertItemAt(kUser, item, position, false));
    }
};

// Potions stack to 3.
TEST_F(InventoryMoveTest, StacksMergeUpToTheirOverlap)
{
    struct Case
    {
        const char* name;
        int source, target;
        std::tuple<int, int, int> answer;
        int sourceLeft; // 0: the source position is emptied
        int targetAfter;
    };
    const Case cases[] = {
        {"the rest stays at the source", 2, 2, {ITEM_MOVE_REFUSED, 1, 1}, 1, 3},
        {"the whole stack merges", 1, 2, {0, 0, 1}, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        Put(Make(kPotion, 0, 1001, static_cast<float>(c.source)), 12);
        Put(Make(kPotion, 0, 1002, static_cast<float>(c.target)), 20);
        EXPECT_EQ(c.answer, Move(12, 20));
        EXPECT_EQ(c.targetAfter, static_cast<int>(User().pInventory[20].m_Durability));
        if (c.sourceLeft == 0)
            EXPECT_FALSE(User().pInventory[12].IsItem());
        else
            EXPECT_EQ(c.sourceLeft, static_cast<int>(User().pInventory[12].m_Durability));
        EXPECT_EQ(c.source + c.target, Potions()) << "no potion appears or goes";
    }
}

TEST_F(InventoryMoveTest, AnItemMovesOntoCellsOnlyItCovers)
{
    Put(Make(kSword, 0, 1003), 12); // one wide, four high: 12, 20, 28, 36
    EXPECT_EQ(0, std::get<0>(Move(12, 20)));
    EXPECT_FALSE(User().pInventory[12].IsItem());
    EXPECT_EQ(kSword, User().pInventory[20].m_Code);
    EXPECT_EQ(GRID_FREE, User().pInventoryMap[0]) << "the old top cell is free";
}

TEST_F(InventoryMoveTest, AnOccupiedTargetRefusesAndKeepsBothItems)
{
    Put(Make(kSword, 0, 1004), 12);
    Put(Make(kSword, 0, 1005), 13);
    EXPECT_EQ(ITEM_MOVE_REFUSED, std::get<0>(Move(12, 13)));
    EXPECT_EQ(1004u, User().pInventory[12].m_Serial);
    EXPECT_EQ(1005u, User().pInventory[13].m_Serial);
}

TEST_F(InventoryMoveTest, TheClientsPictureMustMatchTheItem)
{
    Put(Make(kSword, 3, 1006), 12);
    CItem shown = User().pInventory[12];
    shown.m_Level = 4;
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, shown);
    EXPECT_EQ(ITEM_MOVE_REFUSED, std::get<0>(MoveAs(12, 40, info)));
    EXPECT_EQ(1006u, User().pInventory[12].m_Serial);
    EXPECT_FALSE(User().pInventory[40].IsItem());
}

TEST_F(InventoryMoveTest, BoxPositionsPastTheBoxAreRefused)
{
    Put(Make(kRing, 0, 1007), 12);
    User().m_IfState.use = 1;
    User().m_IfState.type = 7; // the chaos machine
    EXPECT_EQ(ITEM_MOVE_REFUSED, std::get<0>(Move(12, CHAOS_BOX_POSITIONS, BOX_INVENTORY, BOX_CHAOS)));
    EXPECT_EQ(1007u, User().pInventory[12].m_Serial);
}

TEST_F(InventoryMoveTest, TheWarehouseTakesNothingWhileItIsClosed)
{
    Put(Make(kRing, 0, 1008), 12);
    EXPECT_EQ(ITEM_MOVE_REFUSED, std::get<0>(Move(12, 0, BOX_INVENTORY, BOX_WAREHOUSE)));
    EXPECT_EQ(1008u, User().pInventory[12].m_Serial);
    EXPECT_FALSE(warehouse_[0].IsItem());
}
} // namespace
