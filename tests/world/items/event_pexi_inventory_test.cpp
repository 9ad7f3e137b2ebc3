// The event inventory's 8 x 4 grid and its stacks, and the companion inventory's positions and moves.
#include "inventory_fixture.h"
#include "world/items/event_inventory.h"
#include "world/items/pexi_inventory.h"

#include <utility>

using namespace itemtest;

namespace
{
class EventPexiInventoryTest : public InventoryFixture
{
protected:
    void PutEvent(const CItem& item, int position)
    {
        ASSERT_EQ(position, gObjEventInventoryInsertItemPos(kUser, item, position));
    }
};

TEST_F(EventPexiInventoryTest, TheEventGridRefusesAreasThatLeaveIt)
{
    EXPECT_EQ(GRID_NO_PLACE, gObjEventInventoryCheckArea(kUser, 7, 0, 2, 1)) << "too wide at column 7";
    EXPECT_EQ(GRID_CLOSED_ROWS, gObjEventInventoryCheckArea(kUser, 0, 3, 1, 2)) << "too tall at row 3";
    EXPECT_EQ(8 * 2 + 6, gObjEventInventoryCheckArea(kUser, 6, 2, 2, 2));
    PutEvent(Make(kEventBanner, 0, 2001), 22);
    EXPECT_EQ(GRID_NO_PLACE, gObjEventInventoryCheckArea(kUser, 7, 3, 1, 1)) << "a cell the banner covers";
}

TEST_F(EventPexiInventoryTest, EventStacksMergeUpToTheirOverlap)
{
    struct Case
    {
        const char* name;
        int code, source, target;
        int result, sourceAfter, targetAfter; // 0: the position is emptied
    };
    const Case cases[] = {
        {"all of the source fits", kEventStack, 3, 6, EVENT_INVENTORY_MOVED, 0, 9},
        {"the rest stays at the source", kEventStack, 5, 8, GRID_NO_PLACE, 3, 10},
        {"a full token stack is used up for a new item", kEventToken, 5, 5, EVENT_INVENTORY_MOVED, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        PutEvent(Make(c.code, 0, 2002, static_cast<float>(c.source)), 0);
        PutEvent(Make(c.code, 0, 2003, static_cast<float>(c.target)), 5);
        uint8_t sourceChanged = 0;
        uint8_t targetChanged = 0;
        EXPECT_EQ(c.result, gObjEventInventoryMoveItem(kUser, sourceChanged, targetChanged, 0, 5));
        for (const auto& [position, after] : {std::pair{0, c.sourceAfter}, std::pair{5, c.targetAfter}})
        {
            if (after == 0)
                EXPECT_FALSE(event1_[position].IsItem()) << position;
            else
                EXPECT_EQ(after, static_cast<int>(event1_[position].m_Durability)) << position;
        }
        EXPECT_EQ(1, sourceChanged);
    }
}

TEST_F(EventPexiInventoryTest, OnlyEventItemsAreEventItems)
{
    EXPECT_TRUE(IsEventInventoryItem(kEventStack));
    EXPECT_FALSE(IsEventInventoryItem(kRing));
    EXPECT_FALSE(IsEventInventoryItem(-1));
}

TEST_F(EventPexiInventoryTest, CompanionInsertionsNeverTakeTheActiveSlots)
{
    for (int position = PEXI_ACTIVE_SLOTS; position < PEXI_INVENTORY_POSITIONS; ++position)
        pexi1_[position] = Make(kCompanion, 0, 3000 + position);
    EXPECT_EQ(255, gObjPexiInventoryFindFreeSlot(kUser));
    EXPECT_EQ(255, gObjPexiInventoryInsertItem(kUser, Make(kCompanion, 0, 2999), 0));
    EXPECT_FALSE(pexi1_[0].IsItem());
    EXPECT_FALSE(pexi1_[1].IsItem());
    pexi1_[50].Clear();
    EXPECT_EQ(50, gObjPexiInventoryFindFreeSlot(kUser));
}

TEST_F(EventPexiInventoryTest, ACompanionMovesBetweenBagPositions)
{
    pexi1_[5] = Make(kCompanion, 0, 2004);
    uint8_t info[12] = {};
    EXPECT_EQ(PEXI_MOVED, gObjPexiInventoryMoveItem(kUser, 5, 9, info));
    EXPECT_FALSE(pexi1_[5].IsItem());
    EXPECT_EQ(2004u, pexi1_[9].m_Serial);
    EXPECT_EQ(255, gObjPexiInventoryMoveItem(kUser, 9, PEXI_INVENTORY_POSITIONS, info)) << "past the last position";
    EXPECT_EQ(2004u, pexi1_[9].m_Serial);
}
} // namespace
