// The object table: ranges, per-slot storage, the slot reset and the index predicates.
#include "tests/world/objects/object_table_fixture.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/data/skills/magic_inf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <malloc.h>

namespace
{
using ObjectTableTest = SmallObjectTableTest<5, 3, 4>;
} // namespace

TEST_F(ObjectTableTest, AllocationSetsRangesCursorsAndStorage)
{
    ASSERT_TRUE(gObjTableAllocated());
    EXPECT_EQ(ObjectTableCount(), kTotal);
    EXPECT_EQ(ObjectFirstUserIndex(), kFirstUser);
    EXPECT_EQ(gObjMonsterCursor, 0);
    EXPECT_EQ(gObjSummonCursor, kMonsters);
    EXPECT_EQ(gObjUserCursor, kFirstUser);
    EXPECT_EQ(gObjMonsterViewportLength, MAX_VIEWPORT_MONSTER);
    for (int i = 0; i < kTotal; ++i)
    {
        SCOPED_TRACE(i);
        const OBJECT_DATA& obj = gObj[i];
        EXPECT_EQ(obj.Type, OBJ_EMPTY);
        EXPECT_EQ(obj.Socket, -1);
        EXPECT_EQ(obj.SummonIndex, -1);
        ASSERT_NE(obj.Magic, nullptr);
        ASSERT_NE(obj.SightList, nullptr);
        EXPECT_NE(obj.AgroTable, nullptr);
        EXPECT_NE(gObjMessages[i], nullptr);
        EXPECT_EQ(gObjMessages[i][0].Code, -1);
        EXPECT_EQ(gObjDelayedMessages[i][MAX_OBJECT_DELAYED_MESSAGE - 1].Code, -1);
        const bool user = i >= kFirstUser;
        EXPECT_EQ(obj.lpUserData != nullptr, user);
        EXPECT_EQ(obj.ConnectionContext != nullptr, user);
        EXPECT_EQ(obj.pTrade != nullptr, user);
        EXPECT_EQ(obj.pWarehouse != nullptr, user);
        EXPECT_EQ(obj.pChaosBox != nullptr, user);
        ASSERT_NE(obj.pInventory, nullptr);
        EXPECT_EQ(obj.pInventory, obj.Inventory1);
        EXPECT_FALSE(obj.pInventory[0].IsItem());
    }
    // Non-user slots share one empty inventory; every user has its own two copies.
    EXPECT_EQ(gObj[0].Inventory1, gObj[kFirstUser - 1].Inventory1);
    EXPECT_NE(gObj[kFirstUser].Inventory1, gObj[kFirstUser + 1].Inventory1);
    EXPECT_NE(gObj[kFirstUser].Inventory1, gObj[kFirstUser].Inventory2);
    EXPECT_EQ(gObjBilling[0].PayKind, 255);
}

TEST_F(ObjectTableTest, TheCastleSiegeWorldGivesMonstersTheWholeViewport)
{
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    gObjAllocateTable();
    EXPECT_EQ(gObjMonsterViewportLength, MAX_VIEWPORT);
}

TEST_F(ObjectTableTest, ResetEmptiesAUserSlotAndKeepsWhatStays)
{
    const int index = kFirstUser + 1;
    OBJECT_DATA& obj = gObj[index];
    obj.Type = OBJ_USER;
    obj.Connected = PLAYER_PLAYING;
    obj.Class = 3;
    obj.Experience = 1234;
    std::strcpy(obj.AccountID, "account");
    std::strcpy(obj.Name, "hero");
    obj.Level = 50;
    obj.Money = 999;
    obj.Life = 100;
    obj.PartyNumber = 7;
    obj.TargetNumber = 12;
    obj.CloseCount = 3;
    obj.STATE = OBJ_STATE_PRESENT;
    obj.m_IfState = {1, 0, 1, 0};
    obj.pInventory = obj.Inventory2;
    obj.Inventory1[5].m_Code = 100;
    obj.pTrade[0].m_Code = 200;
    obj.TradeMoney = 50;
    obj.SightList[3] = {2, 9, 1};
    obj.SightCount = 4;
    obj.Magic[0].m_Skill = 17;
    gObjMessages[index][2].Code = 5;
    gObjDelayedMessages[index][7].Code = 9;
    obj.lpUserData->DuziriPoint = 30;
    obj.lpUserData->VipType = 2;

    gObjResetRecord(index);

    EXPECT_EQ(obj.Connected, PLAYER_PLAYING); // set by the caller
    EXPECT_EQ(obj.Type, OBJ_USER);
    EXPECT_EQ(obj.Class, 3);
    EXPECT_EQ(obj.Experience, 1234u);
    EXPECT_STREQ(obj.AccountID, "account");
    EXPECT_STREQ(obj.Name, "");
    EXPECT_EQ(obj.Level, 0);
    EXPECT_EQ(obj.Money, 0);
    EXPECT_EQ(obj.Life, 0);
    EXPECT_EQ(obj.PartyNumber, -1);
    EXPECT_EQ(obj.TargetNumber, -1);
    EXPECT_EQ(obj.CloseCount, -1);
    EXPECT_EQ(obj.CloseType, 255);
    EXPECT_EQ(obj.STATE, 0);
    EXPECT_EQ(obj.m_IfState.use, 0u);
    EXPECT_EQ(obj.m_IfState.state, 15u);
    EXPECT_EQ(obj.m_IfState.type, 1023u);
    EXPECT_EQ(obj.m_Option, 3u);
    EXPECT_EQ(obj.pInventory, obj.Inventory1);
    EXPECT_FALSE(obj.Inventory1[5].IsItem());
    EXPECT_FALSE(obj.pTrade[0].IsItem());
    EXPECT_EQ(obj.pTradeMap[0], 255);
    EXPECT_EQ(obj.pWarehouseMap[WAREHOUSE_SIZE - 1], 255);
    EXPECT_EQ(obj.TradeMoney, 0);
    EXPECT_EQ(obj.SightList[3].state, 0);
    EXPECT_EQ(obj.SightList[3].index, -1);
    EXPECT_EQ(obj.SightCount, 0);
    EXPECT_EQ(obj.Magic[0].m_Skill, -1);
    EXPECT_EQ(gObjMessages[index][2].Code, -1);
    EXPECT_EQ(gObjDelayedMessages[index][7].Code, -1);
    EXPECT_EQ(obj.lpUserData->DuziriPoint, 0);
    EXPECT_EQ(obj.lpUserData->VipType, 2); // until the billing answer sets it
    EXPECT_EQ(obj.ErrtelTable1[0].Slot, -1);
    EXPECT_EQ(obj.ErrtelTable1[0].Serial & 0xFF, 0);
}

TEST_F(ObjectTableTest, ABotKeepsItsBoxesUnlessAskedOtherwise)
{
    const int index = kFirstUser;
    OBJECT_DATA& obj = gObj[index];
    obj.Type = OBJ_USER;
    obj.lpUserData->IsBot = 1;
    obj.pWarehouse[0].m_Code = 300;
    obj.pTrade[0].m_Code = 301;
    gObjResetRecord(index);
    EXPECT_TRUE(obj.pWarehouse[0].IsItem());
    EXPECT_TRUE(obj.pTrade[0].IsItem());

    obj.lpUserData->IsBot = 0;
    obj.lpUserData->KeepBoxes = 1;
    gObjResetRecord(index);
    EXPECT_TRUE(obj.pWarehouse[0].IsItem());
    EXPECT_FALSE(obj.pTrade[0].IsItem()); // the trade box reset still runs
}

TEST_F(ObjectTableTest, ADelayedQueueOfAMonsterSurvivesItsReset)
{
    gObjDelayedMessages[1][0].Code = 4;
    gObjMessages[1][0].Code = 4;
    gObjResetRecord(1);
    EXPECT_EQ(gObjDelayedMessages[1][0].Code, 4);
    EXPECT_EQ(gObjMessages[1][0].Code, -1);
}

TEST_F(ObjectTableTest, PredicatesTable)
{
    const int user = kFirstUser + 2;
    OBJECT_DATA& obj = gObj[user];
    obj.Type = OBJ_USER;
    std::strcpy(obj.AccountID, "Acc");
    std::strcpy(obj.Name, "Hero");

    struct Case
    {
        int32_t connected;
        int8_t closeCount;
        bool connectedPlaying, ready, notClosing;
    };
    const Case cases[] = {
        {PLAYER_PLAYING, -1, true, true, true},
        {PLAYER_PLAYING, 0, true, true, false}, // 0 counts as closing for one, not the other
        {PLAYER_PLAYING, 3, true, false, false},
        {PLAYER_LOGGED, -1, false, false, false},
        {PLAYER_EMPTY, -1, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.connected * 100 + c.closeCount);
        obj.Connected = c.connected;
        obj.CloseCount = c.closeCount;
        EXPECT_EQ(gObjIsConnected(user), c.connectedPlaying);
        EXPECT_EQ(gObjIsUserReady(user), c.ready);
        EXPECT_EQ(gObjIsUserReadyObj(&obj), c.ready);
        EXPECT_EQ(gObjIsUserNotClosing(user), c.notClosing);
        EXPECT_EQ(gObjIsUserReadyByName(user, "Hero"), c.ready);
        EXPECT_FALSE(gObjIsUserReadyByName(user, "hero"));
        EXPECT_FALSE(gObjIsUserReadyByName(user, "Hero2"));
        EXPECT_EQ(gObjIsAccountOfSlot(user, "Acc"), c.connected > 0);
        EXPECT_FALSE(gObjIsAccountOfSlot(user, "acc"));
    }
    obj.Connected = PLAYER_CONNECTED;
    obj.AccountID[0] = 0;
    EXPECT_FALSE(gObjIsAccountOfSlot(user, ""));
    for (int bad : {-1, kTotal, kTotal + 100})
    {
        EXPECT_FALSE(gObjIndexInRange(bad));
        EXPECT_FALSE(gObjIsConnected(bad));
        EXPECT_FALSE(gObjIsUserReady(bad));
        EXPECT_FALSE(gObjIsAccountOfSlot(bad, "Acc"));
    }
    EXPECT_TRUE(gObjIndexInRange(0));
    EXPECT_TRUE(gObjIndexInRange(kTotal - 1));
    obj.Connected = PLAYER_EMPTY;
}

namespace
{
// A table whose reserve is smaller than its user range: slots beyond it get storage of their own when taken.
class UserStorageTest : public ::testing::Test
{
protected:
    static constexpr int kMonsters = 5;
    static constexpr int kSummons = 3;
    static constexpr int kFirstUser = kMonsters + kSummons;
    static constexpr int kReserve = 2;
    static constexpr int kUsers = 6;

    void SetUp() override { Allocate(kUsers, kReserve); }
    void TearDown() override
    {
        gObjFreeTable();
        gObjSetReservedUserSlots(kDefaultReservedUserSlots);
        platform::SetTickCountForTest(std::nullopt);
    }
    static void Allocate(int users, int reserve)
    {
        gConfigread.MonsterCount = kMonsters;
        gConfigread.SummonMonsterCount = kSummons;
        gConfigread.PlayerCount = users;
        gConfigread.FirstUserIndex = kFirstUser;
        gConfigread.TotalObjectCount = kFirstUser + users;
        gConfigread.ServerType = 0;
        gServerClosing = 0;
        gObjSetReservedUserSlots(reserve);
        gObjAllocateTable();
    }
    static size_t HeapInUse()
    {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    }
    void Advance(uint32_t ms)
    {
        now_ += ms;
        platform::SetTickCountForTest(now_);
    }
    uint64_t now_ = 500000;
};
} // namespace

TEST_F(UserStorageTest, OnlyTheReserveHasStorageOfItsOwnAtTheStart)
{
    const OBJECT_DATA& blank = gObj[kFirstUser + kReserve];
    for (int i = kFirstUser; i < kFirstUser + kUsers; ++i)
    {
        SCOPED_TRACE(i);
        const OBJECT_DATA& obj = gObj[i];
        const bool reserved = i < kFirstUser + kReserve;
        EXPECT_EQ(gObjHasOwnUserStorage(i), reserved);
        EXPECT_EQ(obj.ConnectionContext != nullptr, reserved);
        // Every slot reads as an empty user slot: the others share one blank set.
        ASSERT_NE(obj.lpUserData, nullptr);
        ASSERT_NE(obj.pWarehouse, nullptr);
        ASSERT_NE(obj.pTrade, nullptr);
        EXPECT_EQ(obj.pInventory, obj.Inventory1);
        EXPECT_FALSE(obj.pInventory[0].IsItem());
        EXPECT_EQ(obj.lpUserData == blank.lpUserData, !reserved);
        EXPECT_EQ(obj.pWarehouse == blank.pWarehouse, !reserved);
    }
    EXPECT_FALSE(gObjHasOwnUserStorage(kFirstUser - 1)); // a summon slot
}

TEST_F(UserStorageTest, ATakenSlotGetsFreshStorageAndGivesItBackASecondAfterItIsFreed)
{
    platform::SetTickCountForTest(now_);
    const int index = kFirstUser + kReserve + 1;
    const USER_DATA* blankUser = gObj[index].lpUserData;
    gObjUserCursor = index;
    ASSERT_EQ(gObjAdd(40, "10.0.0.1", index), index);
    OBJECT_DATA& obj = gObj[index];
    EXPECT_TRUE(gObjHasOwnUserStorage(index));
    ASSERT_NE(obj.ConnectionContext, nullptr);
    EXPECT_NE(obj.lpUserData, blankUser);
    EXPECT_STREQ(obj.lpUserData->IpAddress, "10.0.0.1");
    EXPECT_FALSE(obj.pWarehouse[3].IsItem());
    EXPECT_NE(obj.Inventory1, gObj[kFirstUser].Inventory1);
    ClientIoContext* context = obj.ConnectionContext;

    obj.pWarehouse[3].m_Code = 77;
    obj.lpUserData->DuziriPoint = 9;
    gObjDel(index);
    Advance(999);
    gObjReleaseIdleUserStorage();
    EXPECT_TRUE(gObjHasOwnUserStorage(index)); // answers for the player who left still find it
    EXPECT_EQ(obj.pWarehouse[3].m_Code, 77);
    Advance(1);
    gObjReleaseIdleUserStorage();
    EXPECT_FALSE(gObjHasOwnUserStorage(index));
    EXPECT_EQ(obj.lpUserData, blankUser);
    EXPECT_FALSE(obj.pWarehouse[3].IsItem());
    EXPECT_EQ(obj.ConnectionContext, context); // completions of its old connection may still name it
    EXPECT_TRUE(context->Recv.Buffer.empty()); // no socket: its buffers went back too

    // Taken again: fresh storage, the same context.
    gObjUserCursor = index;
    ASSERT_EQ(gObjAdd(41, "10.0.0.2", index), index);
    EXPECT_TRUE(gObjHasOwnUserStorage(index));
    EXPECT_NE(obj.lpUserData, blankUser);
    EXPECT_EQ(obj.lpUserData->DuziriPoint, 0);
    EXPECT_EQ(obj.ConnectionContext, context);
}

TEST_F(UserStorageTest, ASlotTakenAgainBeforeItsStorageWentKeepsItAndTheReserveNeverGivesItsBack)
{
    platform::SetTickCountForTest(now_);
    const int index = kFirstUser + kReserve;
    gObjUserCursor = index;
    ASSERT_EQ(gObjAdd(40, "10.0.0.1", index), index);
    const USER_DATA* own = gObj[index].lpUserData;
    gObjDel(index);
    Advance(500);
    gObjUserCursor = index;
    ASSERT_EQ(gObjAdd(41, "10.0.0.2", index), index);
    Advance(5000);
    gObjReleaseIdleUserStorage();
    EXPECT_EQ(gObj[index].lpUserData, own);

    const int reserved = kFirstUser;
    const USER_DATA* kept = gObj[reserved].lpUserData;
    gObjUserCursor = reserved;
    ASSERT_EQ(gObjAdd(42, "10.0.0.3", reserved), reserved);
    gObjDel(reserved);
    Advance(5000);
    gObjReleaseIdleUserStorage();
    EXPECT_TRUE(gObjHasOwnUserStorage(reserved));
    EXPECT_EQ(gObj[reserved].lpUserData, kept);
}

TEST_F(UserStorageTest, TheTablesMemoryGrowsWithTheReserveNotWithThePlayerCount)
{
    gObjFreeTable();
    const size_t before = HeapInUse();
    Allocate(40, kReserve);
    const size_t small = HeapInUse() - before;
    gObjFreeTable();
    Allocate(1040, kReserve);
    const size_t large = HeapInUse() - before;
    // What every object slot has (its record, spell lists, viewport lists, message queues) stays; the user's
    // inventories, boxes, user data and connection buffers (about half a megabyte) do not.
    const size_t perSlot = (large - small) / 1000;
    EXPECT_LT(perSlot, 40u * 1024) << perSlot;
}
