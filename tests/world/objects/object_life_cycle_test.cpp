// The object life cycle without a network: taking and freeing user, monster and summon slots, the
// account answer, the close countdown and the mass disconnects.
#include "platform/ticks.h"
#include "tests/world/log_capture.h"
#include "tests/world/objects/object_table_fixture.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
class LifeCycleTest : public SmallObjectTableTest<3, 2, 3>
{
protected:
    void SetUp() override
    {
        SmallObjectTableTest::SetUp();
        log_.emplace();
    }
    void TearDown() override
    {
        log_.reset();
        platform::SetTickCountForTest(std::nullopt);
        SmallObjectTableTest::TearDown();
    }
    bool Logged(const std::string& part) const { return log_->Contains(part); }

    std::optional<LogCapture> log_;
};
} // namespace

TEST_F(LifeCycleTest, AddTakesAFreeUserSlotAndMovesTheCursor)
{
    platform::SetTickCountForTest(777);
    EXPECT_EQ(gObjAdd(12, "1.2.3.4", kTotal), -1);
    EXPECT_EQ(gObjAdd(12, "1.2.3.4", -1), -1);
    ASSERT_EQ(gObjAdd(12, "1.2.3.4", kFirstUser + 1), kFirstUser + 1);
    const OBJECT_DATA& obj = gObj[kFirstUser + 1];
    EXPECT_EQ(obj.Connected, PLAYER_CONNECTED);
    EXPECT_EQ(obj.Type, OBJ_USER);
    EXPECT_EQ(obj.Socket, 12);
    EXPECT_EQ(obj.m_Index, kFirstUser + 1);
    EXPECT_EQ(obj.ResponseTick, 777u);
    EXPECT_STREQ(obj.lpUserData->IpAddress, "1.2.3.4");
    EXPECT_TRUE(Logged("Connection Accept : [6][1.2.3.4]"));
    EXPECT_EQ(gObjAdd(13, "1.2.3.4", kFirstUser + 1), -1); // taken

    // One step per accepted connection, wrapping to the user start at the end of the table.
    EXPECT_EQ(gObjUserCursor, kFirstUser + 1);
    gObjAdd(14, "x", kFirstUser);
    gObjAdd(15, "x", kFirstUser + 2);
    EXPECT_EQ(gObjUserCursor, kFirstUser);
}

TEST_F(LifeCycleTest, AccountAnswerRaisesTheSlotAndRemovesAnOfflineTwin)
{
    const int twin = kFirstUser;
    gObjAdd(20, "a", twin);
    std::strcpy(gObj[twin].AccountID, "PLAYER1");
    gObj[twin].OffTrade = 1;

    const int index = kFirstUser + 1;
    gObjAdd(21, "b", index);
    EXPECT_EQ(gObjAcceptAccountAuth(index, "player1", 1, 2, "code"), 0); // not the account it asked for
    std::strcpy(gObj[index].AccountID, "player1");
    EXPECT_TRUE(Logged("error: player1 did not request to authenticate."));

    char code[20] = "personal-code";
    ASSERT_EQ(gObjAcceptAccountAuth(index, "player1", 31, 32, code), 1);
    EXPECT_EQ(gObj[index].Connected, PLAYER_LOGGED);
    EXPECT_EQ(gObj[index].UserNumber, 31);
    EXPECT_EQ(gObj[index].DBNumber, 32);
    EXPECT_STREQ(gObj[index].lpUserData->PersonalCode, "personal-code");
    EXPECT_EQ(gObj[twin].Connected, PLAYER_EMPTY);
    EXPECT_EQ(gObj[twin].OffTrade, 0);

    EXPECT_EQ(gObjAcceptAccountAuth(index, "player1", 31, 32, code), 0); // no longer at state 1
    EXPECT_TRUE(Logged("is not connected"));
    EXPECT_EQ(gObjAcceptAccountAuth(kTotal, "player1", 1, 1, code), 0);
}

TEST_F(LifeCycleTest, DeletingALoggedInUserLogsTheAccountTwiceAndFreesTheSlot)
{
    const int index = LoggedInUser(kFirstUser + 2, "acc7");
    gObj[index].lpUserData->VipType = 3;
    ASSERT_EQ(gObjDel(index), 1);
    EXPECT_TRUE(Logged("(7)Logout Request : acc7 [10.0.0.9]"));
    EXPECT_TRUE(Logged("(7)Disconnected : acc7 [10.0.0.9]"));
    const OBJECT_DATA& obj = gObj[index];
    EXPECT_EQ(obj.Connected, PLAYER_EMPTY);
    EXPECT_STREQ(obj.AccountID, "");
    EXPECT_EQ(obj.lpUserData->PersonalCode[0], 0);
    EXPECT_EQ(obj.lpUserData->VipType, 0);
    EXPECT_EQ(gObjDel(index), 0); // already free
    EXPECT_EQ(gObjDel(kTotal), 0);
    EXPECT_TRUE(Logged("index over error"));
}

TEST_F(LifeCycleTest, AUserMovingToAnotherServerLeavesWithoutALogout)
{
    const int index = LoggedInUser(kFirstUser, "mover");
    std::strcpy(gObj[index].Name, "Runner");
    gObj[index].m_bMapSvrMoveQuit = 1;
    gObjDel(index);
    EXPECT_FALSE(Logged("Logout Request"));
    EXPECT_TRUE(Logged("[MapServerMng] User Quit without Pellam logout-send [mover][Runner]"));
}

TEST_F(LifeCycleTest, LeavingTheWorldReturnsToAccountState)
{
    const int index = LoggedInUser(kFirstUser, "acc");
    EXPECT_EQ(gObjLeaveGame(index), 0); // not playing
    gObj[index].Connected = PLAYER_PLAYING;
    std::strcpy(gObj[index].Name, "Hero");
    ASSERT_EQ(gObjLeaveGame(index), 1);
    EXPECT_EQ(gObj[index].Connected, PLAYER_LOGGED);
    EXPECT_STREQ(gObj[index].LastName, "Hero");
    EXPECT_TRUE(Logged("(5)(acc)(Hero) Character closed"));
    EXPECT_EQ(gObjLeaveGame(0), 0); // not a user index
}

// Leaving the world from the survival tournament's map clears its fields; any leave clears the temple slot and the
// tournament index that would refuse the next entry, and counts the user's billing kind out, never below 0.
TEST_F(LifeCycleTest, LeavingTheWorldClearsEventEntriesAndCountsTheBillingKindOut)
{
    const int index = LoggedInUser(kFirstUser, "acc");
    OBJECT_DATA& o = gObj[index];
    gObjBilling[index - kFirstUser].PayKind = 1;
    gObjBillingKindUsers = {0, 1, 0};
    for (int round = 0; round < 2; ++round)
    {
        o.Connected = PLAYER_PLAYING;
        o.MapNumber = 97;
        o.SurvivalSlot = 3;
        o.SurvivalPermissionTick = 99;
        o.ChaosCastleIndex = 1;
        o.ChaosCastleSlot = 2;
        o.ChaosCastleUserKills = 4;
        o.ChaosCastleMonsterKills = 5;
        o.IllusionTempleSlot = 6;
        o.TournamentIndex = 2;
        ASSERT_EQ(gObjLeaveGame(index), 1);
        EXPECT_EQ(o.SurvivalSlot, -1);
        EXPECT_EQ(o.SurvivalPermissionTick, 0u);
        EXPECT_EQ(o.ChaosCastleIndex, 255);
        EXPECT_EQ(o.ChaosCastleSlot, 255);
        EXPECT_EQ(o.ChaosCastleUserKills + o.ChaosCastleMonsterKills, 0);
        EXPECT_EQ(o.IllusionTempleSlot, -1);
        EXPECT_EQ(o.TournamentIndex, -1);
        EXPECT_EQ(gObjBillingKindUsers, (std::array<int32_t, BILLING_COUNTED_KINDS>{0, 0, 0})) << round;
    }
}

TEST_F(LifeCycleTest, CloseCountdownKeepsTheSixtySecondFightRule)
{
    const int index = LoggedInUser(kFirstUser, "acc");
    OBJECT_DATA& obj = gObj[index];

    // Not yet playing: the countdown starts at once.
    gObjBeginClose(index, CLOSE_TYPE_SERVER_SELECT);
    EXPECT_EQ(obj.CloseCount, 6);
    EXPECT_EQ(obj.CloseType, CLOSE_TYPE_SERVER_SELECT);
    gObjBeginClose(index, CLOSE_TYPE_QUIT); // a second one during the countdown does nothing
    EXPECT_EQ(obj.CloseType, CLOSE_TYPE_SERVER_SELECT);

    obj.Connected = PLAYER_PLAYING;
    obj.CloseCount = -1;
    obj.LastFightTick = 100000;
    platform::SetTickCountForTest(100000 + 59999);
    gObjBeginClose(index, CLOSE_TYPE_QUIT);
    EXPECT_EQ(obj.CloseCount, -1);
    platform::SetTickCountForTest(100000 + 60000);
    gObjBeginClose(index, CLOSE_TYPE_QUIT);
    EXPECT_EQ(obj.CloseCount, 6);
    EXPECT_EQ(obj.CloseType, CLOSE_TYPE_QUIT);

    // An open trade refuses it.
    obj.CloseCount = -1;
    obj.m_IfState = {1, 0, 1, 0};
    gObjBeginClose(index, CLOSE_TYPE_QUIT);
    EXPECT_EQ(obj.CloseCount, -1);
}

TEST_F(LifeCycleTest, DisconnectAllUsersMarksTheServerClosingAndDeletesOfflineUsers)
{
    const int offline = LoggedInUser(kFirstUser, "off");
    gObj[offline].OffLevel = 1;
    gObjDisconnectAllUsers();
    EXPECT_EQ(gServerClosing.load(), 1);
    EXPECT_EQ(gObj[offline].Connected, PLAYER_EMPTY);
    EXPECT_EQ(gObj[offline].OffLevel, 0);
    EXPECT_EQ(gObjRemoveNow(offline), -1); // nothing is removed while closing
}

TEST_F(LifeCycleTest, MonsterSlotsAreSearchedFromTheCursorOnce)
{
    EXPECT_EQ(gObjAddMonster(117), -1); // no such map
    // On the battlefield world these maps need no hosting check.
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    EXPECT_EQ(gObjAddMonster(45), 0);
    EXPECT_EQ(gObj[0].Connected, PLAYER_CONNECTED);
    EXPECT_EQ(gObj[0].MapNumber, 45);
    EXPECT_EQ(gObjAddMonster(46), 1);
    gObjDel(0);
    EXPECT_EQ(gObjAddMonster(47), 2);
    EXPECT_EQ(gObjAddMonster(48), 0); // wrapped to the freed slot
    EXPECT_EQ(gObjAddMonster(49), -1);
    EXPECT_EQ(gObjAddMonster(117), -1); // other maps still need the check
}

TEST_F(LifeCycleTest, SummonSlotsWrapWithinTheirRange)
{
    EXPECT_EQ(gObjAllocSummonSlot(), kMonsters);
    EXPECT_EQ(gObjAllocSummonSlot(), kMonsters + 1);
    EXPECT_EQ(gObjAllocSummonSlot(), -1);
    gObjDel(kMonsters);
    EXPECT_EQ(gObjAllocSummonSlot(), kMonsters);
    EXPECT_EQ(gObj[kMonsters].Connected, PLAYER_CONNECTED);
}

// Leaving with the chaos machine open: a combination asked for keeps its outcome, a mere placement is undone.
TEST_F(LifeCycleTest, LeavingWithAMixWindowOpenCommitsOnlyACombinationAskedFor)
{
    const struct
    {
        uint32_t window;
        uint8_t requested; // a combination was asked for since the box opened
        uint8_t expected;
    } cases[] = {{7, 1, TRANSACTION_COMMITTED}, {7, 0, TRANSACTION_ROLLED_BACK},
                 {13, 1, TRANSACTION_COMMITTED}, {13, 0, TRANSACTION_ROLLED_BACK},
                 {6, 1, TRANSACTION_OPEN}};
    for (const auto& c : cases)
    {
        const int index = LoggedInUser(kFirstUser, "acc");
        OBJECT_DATA& obj = gObj[index];
        obj.Connected = PLAYER_PLAYING;
        std::strcpy(obj.Name, "Hero");
        ASSERT_EQ(gObjInventoryTransaction(index), 1);
        obj.m_IfState.use = 1;
        obj.m_IfState.type = c.window;
        obj.ChaosMixRequested = c.requested;
        ASSERT_EQ(gObjLeaveGame(index), 1);
        EXPECT_EQ(obj.pTransaction, c.expected) << c.window << " " << int(c.requested);
        if (c.expected != TRANSACTION_OPEN)
        {
            EXPECT_EQ(obj.pInventory, obj.Inventory1) << "the save carries the saved inventory";
        }
        gObjDel(index);
    }
}
