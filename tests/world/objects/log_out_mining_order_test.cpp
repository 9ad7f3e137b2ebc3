// A character who leaves the world while he mines: his unfinished mining is stored after every other step of the
// log-out (the bomb hunt's save last among them) and before his character is saved.
#include "tests/world/objects/effect_trace.h"
#include "tests/world/objects/world_objects_fixture.h"
#include "world/economy/mine_system.h"
#include "world/events/world/bomb_hunt.h"
#include "world/objects/user_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int kTwinkle = 1;
constexpr int kType = 605;

class LogOutMiningOrderTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        g_MineSystem.ClearTwinklesForTest();
        trace_.Start();
    }
    void TearDown() override
    {
        trace_.Stop();
        g_MineSystem.ClearTwinklesForTest();
        g_MineSystem.ClearUnreadForTest();
        WorldObjectsTest::TearDown();
    }
    EffectTrace trace_;
};

TEST_F(LogOutMiningOrderTest, TheUnfinishedMiningIsStoredAfterTheBombHuntAndBeforeTheCharacterSave)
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
