#include "platform/ticks.h"
#include "terrain_fixture.h"
#include "tests/world/log_capture.h"
#include "world/base/config_ardo.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/base/config_read.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kJewel = ItemCode(14, 13);
constexpr int kFirstUser = 4;
constexpr int kTotal = 8;

// Map 1 with a ring of 5 slots, a clock under the test's hand and three players on the map.
struct MapItemTest : ::testing::Test
{
    TempDir dir;
    MapClass map;
    uint64_t now = 1000000;
    std::optional<LogCapture> log;

    void SetUp() override
    {
        platform::SetTickCountForTest(now);
        gConfigread.MonsterCount = 2;
        gConfigread.SummonMonsterCount = 2;
        gConfigread.PlayerCount = kTotal - kFirstUser;
        gConfigread.FirstUserIndex = kFirstUser;
        gConfigread.TotalObjectCount = kTotal;
        gObjAllocateTable();
        ASSERT_NE(gObj, nullptr);
        for (int i = kFirstUser; i < kTotal; ++i)
            Player(i, 1, 100, 100);
        gConfigArdo.ItemDisapearTime = 120;
        gConfigArdo.LootingTime = 3;
        gConfigArdo.MoneyDurationTime = 30;
        ASSERT_TRUE(TerrainFile().Set(50, 50, MAP_ATTR_WALL).Set(51, 50, MAP_ATTR_VOID).LoadInto(map, dir, 1));
        map.CreateItemRing(5);
        log.emplace();
    }
    void TearDown() override
    {
        log.reset();
        gObjFreeTable();
        platform::SetTickCountForTest(std::nullopt);
    }

    void Player(int index, int mapNumber, int x, int y, int party = -1)
    {
        OBJECT_DATA& obj = gObj[index];
        obj.Type = OBJ_USER;
        obj.Connected = PLAYER_PLAYING;
        obj.MapNumber = static_cast<uint16_t>(mapNumber);
        obj.X = static_cast<int16_t>(x);
        obj.Y = static_cast<int16_t>(y);
        obj.PartyNumber = party;
        std::snprintf(obj.Name, sizeof(obj.Name), "Player%d", index);
    }
    void Advance(uint64_t ms)
    {
        now += ms;
        platform::SetTickCountForTest(now);
    }
    int Place(int x = 100, int y = 100, int owner = -1, int code = kJewel)
    {
        return map.PlaceNewItem(code, 0, 1.0f, x, y, 0, 0, 0, 0, 0, owner, 1234, nullptr, 0, 0);
    }
    bool Logged(const std::string& text) { return log->Contains(text); }
};
} // namespace

TEST_F(MapItemTest, PlacementFillsTheSlotAndMovesTheCursor)
{
    ASSERT_EQ(Place(100, 101, kFirstUser), 0);
    const CMapItem& item = map.m_Item[0];
    EXPECT_EQ(item.m_Code, kJewel);
    EXPECT_EQ(item.m_Serial, 1234u);
    EXPECT_EQ(item.X, 100);
    EXPECT_EQ(item.Y, 101);
    EXPECT_EQ(item.Live, 1);
    EXPECT_EQ(item.Taken, 0);
    EXPECT_EQ(item.State, MAP_ITEM_STATE_NEW);
    EXPECT_EQ(item.LootOwner, kFirstUser);
    EXPECT_EQ(item.VanishTick, now + 120000);
    EXPECT_EQ(item.LootUntilTick, now + 3000);
    EXPECT_EQ(map.m_ItemCursor, 1);
    EXPECT_TRUE(Logged("[MapItem][CreateItem]: Name:("));
    EXPECT_TRUE(Logged("/ CoordX:(100) / CoordY:(101) / Serial:(1234)"));
}

TEST_F(MapItemTest, TheSearchWrapsFromTheLastSlotAndTheCursorFollows)
{
    map.m_ItemCursor = 4;
    ASSERT_EQ(Place(), 4);
    EXPECT_EQ(map.m_ItemCursor, 0);
    map.m_ItemCursor = 4; // slot 4 is taken now: the next free one after it is slot 0
    ASSERT_EQ(Place(), 0);
    EXPECT_EQ(map.m_ItemCursor, 0) << "the cursor moves one step, whichever slot was taken";
}

TEST_F(MapItemTest, WallVoidAndAFullRingRefuse)
{
    EXPECT_EQ(Place(50, 50), -1);
    EXPECT_EQ(Place(51, 50), -1);
    EXPECT_EQ(Place(-1, 50), -1);
    EXPECT_EQ(map.PlaceMoney(10, 50, 50), 0);
    EXPECT_FALSE(Logged("Items limit"));
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Place(), i);
    EXPECT_EQ(Place(), -1);
    EXPECT_TRUE(Logged("Error: Items limit on Map reached, check MapItemCount and disappear time settings"));
    EXPECT_EQ(map.PlaceMoney(10, 100, 100), 0);
    EXPECT_EQ(map.PlaceCarriedItem(kJewel, 0, 1.0f, 100, 100, 0, 0, 0, 0, 0, -1, 1, nullptr, 0, 0, 0, 1, 0), 0);
}

TEST_F(MapItemTest, PickUpDistance)
{
    const struct
    {
        int dx, dy, result;
    } cases[] = {{0, 0, 1}, {2, 2, 1}, {-2, 2, 1}, {3, 0, 0}, {0, -3, 0}, {3, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        const int slot = Place(100, 100);
        Player(kFirstUser, 1, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(map.ClaimItem(kFirstUser, slot, true), c.result);
        map.MarkItemTaken(slot);
        map.ItemStateProcess();
    }
}

TEST_F(MapItemTest, LootTimeReservesANewItemForItsOwner)
{
    const int owner = kFirstUser;
    const int other = kFirstUser + 1;
    const int slot = Place(100, 100, owner);
    EXPECT_EQ(map.ClaimItem(other, slot, true), 0);
    Advance(2999);
    EXPECT_EQ(map.ClaimItem(other, slot, true), 0);
    EXPECT_EQ(map.ClaimItem(owner, slot, true), 1);

    const int later = Place(100, 100, owner);
    Advance(3001);
    EXPECT_EQ(map.ClaimItem(other, later, true), 1) << "after the loot time anyone may take it";

    const int unowned = Place(100, 100, kTotal + 5); // an owner outside the table is none
    EXPECT_EQ(map.ClaimItem(other, unowned, true), 1);
}

TEST_F(MapItemTest, AZenPileIsAnyonesAtOnceAndTheLongLyingItemIsSharedByTheParty)
{
    ASSERT_EQ(map.PlaceMoney(5000, 100, 100), 1);
    const CMapItem& zen = map.m_Item[0];
    EXPECT_EQ(zen.m_Code, ITEM_CODE_ZEN);
    EXPECT_EQ(zen.m_BuyPrice, 5000u);
    EXPECT_EQ(zen.m_SellPrice, 5000u);
    EXPECT_EQ(zen.VanishTick, now + 30000);
    EXPECT_EQ(map.ClaimItem(kFirstUser + 2, 0, true), 1);

    Player(kFirstUser, 1, 100, 100, 7);
    Player(kFirstUser + 1, 1, 100, 100, 7);
    Player(kFirstUser + 2, 1, 100, 100, 8);
    const int shared = Place(100, 100, kFirstUser, ITEM_CODE_LONG_GROUND_TIME);
    EXPECT_EQ(map.m_Item[shared].VanishTick, now + 120u * 100000u);
    EXPECT_EQ(map.m_Item[shared].LootUntilTick, now + 3000);
    EXPECT_EQ(map.ClaimItem(kFirstUser + 2, shared, true), 0) << "another party";
    EXPECT_EQ(map.ClaimItem(kFirstUser + 1, shared, true), 1) << "the owner's party";

    const int jewel = Place(100, 100, kFirstUser);
    EXPECT_EQ(map.ClaimItem(kFirstUser + 1, jewel, true), 0) << "other items are not shared";
}

TEST_F(MapItemTest, ClaimRefusals)
{
    const int slot = Place();
    EXPECT_EQ(map.ClaimItem(kFirstUser, 5, true), 0);
    EXPECT_TRUE(Logged("Error: Item number error"));
    EXPECT_EQ(map.ClaimItem(kFirstUser, -1, true), 0);
    EXPECT_EQ(map.ClaimItem(kTotal, slot, true), 0) << "picker outside the table";
    Player(kFirstUser, 2, 100, 100);
    EXPECT_EQ(map.ClaimItem(kFirstUser, slot, true), 0) << "picker on another map";
    EXPECT_EQ(map.ClaimItem(kFirstUser, 1, true), 0) << "free slot";
    EXPECT_EQ(map.ClaimItem(kFirstUser + 1, slot, true), 1);
    EXPECT_EQ(map.ClaimItem(kFirstUser + 2, slot, true), 0) << "taken";
}

TEST_F(MapItemTest, StatesThroughThePasses)
{
    const int slot = Place();
    map.ItemStateProcess();
    EXPECT_EQ(map.m_Item[slot].State, MAP_ITEM_STATE_SHOWN);
    ASSERT_EQ(map.ClaimItem(kFirstUser, slot, true), 1);
    EXPECT_EQ(map.m_Item[slot].State, MAP_ITEM_STATE_LEAVING);
    EXPECT_EQ(map.m_Item[slot].Live, 0);
    EXPECT_EQ(map.m_Item[slot].Taken, 1);
    EXPECT_FALSE(map.m_Item[slot].IsFree()) << "shown once as leaving";
    map.ItemStateProcess();
    EXPECT_TRUE(map.m_Item[slot].IsFree());
}

TEST_F(MapItemTest, AnItemVanishesOnTheFirstPassAfterItsTimeAndIsFreedOnTheNext)
{
    const int slot = Place();
    Advance(120000);
    map.ItemStateProcess();
    EXPECT_EQ(map.m_Item[slot].State, MAP_ITEM_STATE_SHOWN) << "not yet past its time";
    Advance(1);
    map.ItemStateProcess();
    EXPECT_EQ(map.m_Item[slot].State, MAP_ITEM_STATE_LEAVING);
    EXPECT_TRUE(Logged("[MapClass] Item has disappeared ("));
    EXPECT_TRUE(Logged("/ Serial: 1234)"));
    map.ItemStateProcess();
    EXPECT_TRUE(map.m_Item[slot].IsFree());
    map.m_ItemCursor = slot;
    EXPECT_EQ(Place(), slot) << "the freed slot is usable again";
}

// The relics item vanishing from a temple map gives that temple the tick 5 s on; map 50 has no temple to give it.
TEST_F(MapItemTest, VanishingRelicsMarkTheirTemple)
{
    constexpr int kRelics = ItemCode(14, 223);
    struct Case
    {
        int map;
        int temple; // -1: none touched
    };
    for (const Case c : {Case{45, 0}, Case{49, 4}, Case{50, -1}})
    {
        for (int t = 0; t < ITR_TEMPLE_COUNT; ++t)
            g_IllusionTempleEvent.Temple(t).RelicsVanishTick = 0;
        MapClass temple;
        ASSERT_TRUE(LoadOpenTerrain(temple, c.map));
        temple.CreateItemRing(2);
        const int slot = temple.PlaceNewItem(kRelics, 0, 1.0f, 100, 100, 0, 0, 0, 0, 0, -1, 77, nullptr, 0, 0);
        ASSERT_GE(slot, 0) << c.map;
        temple.m_Item[slot].VanishTick = now - 1;
        temple.ItemStateProcess();
        ASSERT_EQ(temple.m_Item[slot].State, MAP_ITEM_STATE_LEAVING) << c.map;
        for (int t = 0; t < ITR_TEMPLE_COUNT; ++t)
            EXPECT_EQ(g_IllusionTempleEvent.Temple(t).RelicsVanishTick, t == c.temple ? now + 5000 : 0u)
                << c.map << " temple " << t;
    }
    for (int t = 0; t < ITR_TEMPLE_COUNT; ++t)
        g_IllusionTempleEvent.Temple(t).RelicsVanishTick = 0;
}

TEST_F(MapItemTest, AFreshOccupantTakesNothingOverFromTheSlotBefore)
{
    ASSERT_EQ(Place(100, 100, kFirstUser), 0);
    map.MarkItemTaken(0);
    map.ItemStateProcess();
    map.m_ItemCursor = 0;
    ASSERT_EQ(map.PlaceMoney(1, 100, 100), 1);
    EXPECT_EQ(map.m_Item[0].LootOwner, -1);
    EXPECT_EQ(map.m_Item[0].LootUntilTick, 0u);
    EXPECT_EQ(map.ClaimItem(kFirstUser + 1, 0, true), 1);
}

TEST_F(MapItemTest, ClearingARadius)
{
    Place(100, 100);
    Place(103, 104); // 5 cells away
    Place(104, 104); // 5.66: still 5 after the cut
    Place(106, 100);
    const int claimed = Place(101, 100);
    map.ClaimItem(kFirstUser, claimed, true);
    EXPECT_EQ(map.ClearItemsInRadius(kFirstUser, 5), 3);
    EXPECT_EQ(map.m_Item[3].Live, 1);
    EXPECT_EQ(map.m_Item[1].State, MAP_ITEM_STATE_LEAVING);

    gConfigArdo.LootingTime = 0;
    EXPECT_EQ(map.ClearItemsInRadius(kFirstUser, 50), 0);
}

TEST_F(MapItemTest, MarkItemTakenIgnoresSlotsOutsideTheRing)
{
    const int slot = Place();
    map.MarkItemTaken(-1);
    map.MarkItemTaken(5);
    EXPECT_EQ(map.m_Item[slot].Live, 1);
    map.MarkItemTaken(slot);
    EXPECT_EQ(map.m_Item[slot].State, MAP_ITEM_STATE_LEAVING);
}
