// The order in which the features react when a character leaves the world: the last-man-standing room lets him
// go, the event map he stands on lets him go, the chaos box is logged, the card game and the bomb hunt are saved.
#include "tests/world/objects/effect_trace.h"
#include "tests/world/objects/world_objects_fixture.h"
#include "world/economy/mine_system.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/last_man_standing.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/config_ardo.h"
#include "world/data/user_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int kTwinkle = 1;
constexpr int kType = 605;

class LogOutOrderTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        rummyEnable_ = g_VyrRummyMng.EventEnable;
        g_MineSystem.ClearTwinklesForTest();
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        g_MineSystem.ClearTwinklesForTest();
        g_MineSystem.ClearUnreadForTest();
        g_VyrRummyMng.EventEnable = rummyEnable_;
        WorldObjectsTest::TearDown();
    }
    // A player with a card game and a bomb hunt under way, in a last-man-standing room and with an item in
    // the chaos box.
    OBJECT_DATA& Player(int map)
    {
        OBJECT_DATA& o = User(kFirstUser, "Aldric", map, 130, 130);
        o.lpUserData->VuziruvCaseLoaded = 1;
        CVyrRummyInfo* rummy = o.lpUserData->lpRummy;
        rummy->Clear();
        rummy->InfoLoaded = 1;
        rummy->RummyGameState = 1;
        rummy->Score = 70;
        g_VyrRummyMng.EventEnable = 1;
        o.lpBombHunt->Clear();
        o.lpBombHunt->InfoLoaded = 1;
        o.lpBombHunt->GameState = BOMB_GAME_PLAYING;
        o.lpBombHunt->Score = 5;
        o.lpUserData->LastManStandingEntry = 1;
        o.pChaosBox[3].m_Code = 1030;
        return o;
    }

    EffectTrace trace_;
    int rummyEnable_ = 0;
};

TEST_F(LogOutOrderTest, TheRoomTheEventMapTheChaosBoxTheCardGameAndTheBombHuntReactInThisOrder)
{
    const std::string quit = "log: [PVP_LastManStanding]  UserQuit() user not found... 6 ";
    const std::string chaos = "log: [ChaosBoxItemList][Lost ItemList] [Aldric][Aldric] [3,,0,0,0,0] Serial:[0][0] "
                              "Ex:[0,0,0,0,0,0,0] Set:[0] 380:[0] HO:[0,0] E:[0]";
    const std::string cards = "storage 0: C1 70 E8 06";
    const std::string cardsLog = "log: [Aldric][Aldric][Vyr Rummy] Save Card Cnt(0) Score(70)";
    const std::string bombs = "storage 0: C1 58 E8 21";
    // the character save that follows
    const std::vector<std::string> save = {"log: Inventory Save start", "log: [Aldric][Aldric] Item Save Complete. Money [ 0 ]"};
    const std::vector<std::string> closed = {
        "log: [RestoreItem] [Aldric][Aldric] GDReqSaveRestoreItemListInven - Restore inventory list is not loaded. (6)",
        "log: Set_EventMapEnterCount [EnterCountLimit] Error Acc:Aldric, Name:Aldric",
        "log: (6)(Aldric)(Aldric) Character closed"};
    const struct Case
    {
        int serverType;
        int map;
        std::vector<std::string> heads;
        int relicTick; // the illusion temple's relic action is cancelled on its own maps only
    } cases[] = {
        {0, 0, Joined({{quit, chaos, cards, cardsLog, bombs}, save, {bombs}, closed}), 5},
        // the temple lets him go: its team list and the relic state before the chaos box
        {0, 45, Joined({{quit, "client 6: C2 00 41 12", "client 6: C1 18 F8 07", chaos, cards, cardsLog, bombs}, save,
                      {bombs}, closed}),
         0},
        {0, 11, Joined({{quit, chaos, cards, cardsLog, bombs}, save, {bombs}, closed}), 5},
        {0, 82, Joined({{quit, chaos, cards, cardsLog, bombs}, save, {bombs}, closed}), 5},
        // the battlefield world keeps no bomb hunt
        {SERVER_TYPE_BATTLEFIELD, 102, Joined({{quit, chaos, cards, cardsLog}, save, closed}), 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("map " + std::to_string(c.map));
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& o = Player(c.map);
        o.ITR_RelicsTick = 5;
        trace_.Clear();
        ASSERT_EQ(gObjLeaveGame(o.m_Index), 1);
        EXPECT_EQ(trace_.Heads(), c.heads);
        EXPECT_EQ(o.ITR_RelicsTick, c.relicTick);
    }
}

// A character who leaves the world while he mines: his unfinished mining is stored after every other step of the
// log-out (the bomb hunt's save last among them) and before his character is saved.
TEST_F(LogOutOrderTest, TheUnfinishedMiningIsStoredAfterTheBombHuntAndBeforeTheCharacterSave)
{
    const std::string bombs = "storage 0: C1 58 E8 21";
    const std::vector<std::string> mining = {
        "log: [MineSystem][CheckIsUPTUserWhenDisconnect][Request Insert Reward][Aldric][Aldric][Type:605][Index:1]"
        "[Stage:2]",
        "log: [MineSystem][ResetTwinkleInfo][Type:605][Index:1][Map:0][UserIndex:6]", "client 6: C1 14 DF 00"};
    // what follows the log-out's steps: the character save and the close
    const std::vector<std::string> closed = {
        "log: Inventory Save start",
        "log: [Aldric][Aldric] Item Save Complete. Money [ 0 ]",
        bombs,
        "log: [RestoreItem] [Aldric][Aldric] GDReqSaveRestoreItemListInven - Restore inventory list is not loaded. (6)",
        "log: Set_EventMapEnterCount [EnterCountLimit] Error Acc:Aldric, Name:Aldric",
        "log: (6)(Aldric)(Aldric) Character closed"};
    const struct Case
    {
        const char* name;
        uint8_t miningFlag;
        std::vector<std::string> heads;
    } cases[] = {
        {"a miner at stage 2", 1, Joined({{bombs}, mining, closed})},
        {"a twinkle held by one who no longer mines", 0, Joined({{bombs}, closed})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& o = User(kFirstUser, "Aldric", 0, 130, 130);
        o.lpBombHunt->Clear();
        o.lpBombHunt->InfoLoaded = 1;
        o.lpBombHunt->GameState = BOMB_GAME_PLAYING;
        o.lpUserData->MiningFlag = c.miningFlag;
        g_MineSystem.ClearTwinklesForTest();
        g_MineSystem.SetTwinkleForTest(MINE_TWINKLE{kTwinkle, kType, o.m_Index, 2, 1, 0});
        trace_.Clear();
        ASSERT_EQ(gObjLeaveGame(o.m_Index), 1);
        EXPECT_EQ(trace_.Heads(), c.heads);
    }
}
} // namespace
