// Which events' rules refuse the object a follower found to fight: the imperial maps' rule is asked first, then
// the obelisk war's; the first that refuses decides.
#include "monster_fixture.h"

#include "world/data/moments.h"
#include "world/events/siege/arca_battle.h"

#include <gtest/gtest.h>

namespace
{
class FollowerTargetTest : public MonsterTest
{
protected:
    void SetUp() override
    {
        MonsterTest::SetUp();
        serverType_ = gConfigread.ServerType;
        savedObelisk_ = g_ArcaBattle.Obelisks[kObeliskSlot];
        // an obelisk of the war, which its battle has not opened yet
        g_ArcaBattle.Obelisks[kObeliskSlot].MonsterClass = kObeliskClass;
    }
    void TearDown() override
    {
        g_ArcaBattle.Obelisks[kObeliskSlot] = savedObelisk_;
        gConfigread.ServerType = serverType_;
        MonsterTest::TearDown();
    }

    static constexpr int kObeliskSlot = 1; // slot 0 is the one left out
    static constexpr int kObeliskClass = 598;
    int32_t serverType_ = 0;
    ArcaObeliskInfo savedObelisk_{};
};
} // namespace

TEST_F(FollowerTargetTest, TheImperialMapsRuleThenTheObeliskWarsRefuseAFollowersTarget)
{
    const struct Case
    {
        const char* name;
        int map;
        int serverType;
        uint8_t followerLive;
        int foundClass;
        bool refused;
    } cases[] = {
        {"an ordinary map on an ordinary server lets it fight", 0, SERVER_TYPE_NORMAL, 1, 8, false},
        {"an imperial map refuses any target to a dead follower", 69, SERVER_TYPE_NORMAL, 0, 8, true},
        {"an imperial map refuses a monster no zone lists as attackable", 70, SERVER_TYPE_NORMAL, 1, 8, true},
        {"the last imperial map too", 72, SERVER_TYPE_NORMAL, 1, 8, true},
        {"the map after them is no imperial map", 73, SERVER_TYPE_NORMAL, 1, 8, false},
        {"the obelisk war lets it fight a monster of no obelisk's class", 0, SERVER_TYPE_OBELISK_WAR, 1, 8, false},
        {"the imperial rule refuses on the obelisk war's server as well", 70, SERVER_TYPE_OBELISK_WAR, 1, 8, true},
        {"the obelisk war refuses an obelisk before its battle", 0, SERVER_TYPE_OBELISK_WAR, 1, 598, true},
        {"an obelisk's class on an ordinary server is no refusal", 0, SERVER_TYPE_NORMAL, 1, 598, false},
        {"an imperial map refuses a dead follower's obelisk whatever the war", 70, SERVER_TYPE_OBELISK_WAR, 0, 598, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gConfigread.ServerType = c.serverType;
        OBJECT_DATA& follower = Monster(0, 7, c.map, 60, 60);
        follower.Attribute = 100;
        follower.Live = c.followerLive;
        follower.SummonIndex = -1;
        const OBJECT_DATA& found = Monster(1, c.foundClass, c.map, 62, 60);
        EXPECT_EQ(gMomentFollowerTargetRefused.Ask(follower, found.m_Index).has_value(), c.refused);
    }
}
