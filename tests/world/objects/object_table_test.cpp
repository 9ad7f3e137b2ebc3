// The object table: ranges, per-slot storage, the slot reset and the index predicates.
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/items/item.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_table.h"
#include "world/objects/user_data.h"
#include "world/skills/magic_inf.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int kMonsters = 5;
constexpr int kSummons = 3;
constexpr int kPlayers = 4;
constexpr int kFirstUser = kMonsters + kSummons;
constexpr int kTotal = kFirstUser + kPlayers;

class ObjectTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gConfigread.MonsterCount = kMonsters;
        gConfigread.SummonMonsterCount = kSummons;
        gConfigread.PlayerCount = kPlayers;
        gConfigread.FirstUserIndex = kFirstUser;
        gConfigread.TotalObjectCount = kTotal;
        gConfigread.ServerType = 0;
        gServerClosing = 0;
        gObjAllocateTable();
    }
    void TearDown() override
    {
        gObjFreeTable();
        gServerClosing = 0;
        gConfigread.ServerType = 0; // the castle-siege world stays with its test
    }
};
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
    obj.lpUserData->PacketCount = 30;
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
    EXPECT_EQ(obj.lpUserData->PacketCount, 0);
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
