// A player's per-second counters and the lapse of an unanswered trade or party request.
#include "world_objects_fixture.h"

#include "world/objects/user_second_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class UserSecondStepsTest : public WorldObjectsTest
{
protected:
    // Alice asked Bob (trade or party) at the current tick.
    void Request(uint32_t kind, uint32_t state = 0)
    {
        for (auto [index, other] : {std::pair{kFirstUser, kFirstUser + 1}, std::pair{kFirstUser + 1, kFirstUser}})
        {
            OBJECT_DATA& o = gObj[index];
            o.m_IfState.use = 1;
            o.m_IfState.state = state;
            o.m_IfState.type = kind;
            o.TargetNumber = static_cast<int16_t>(other);
            o.RequestTick = Now();
        }
        gObj[kFirstUser].PartyRequestPartner = kFirstUser + 1;
        gObj[kFirstUser + 1].PartyRequestPartner = kFirstUser;
    }
};
} // namespace

TEST_F(UserSecondStepsTest, CountersGoUpEverySecond)
{
    OBJECT_DATA& u = User(kFirstUser, "alice", 0, 100, 100);
    u.WearSeconds = 254;
    gObjUserSecondSteps(&u);
    gObjUserSecondSteps(&u);
    EXPECT_EQ(u.WearSeconds, 0) << "wraps from 255 to 0";
    EXPECT_EQ(u.OnlineQuellSeconds, 2);
    EXPECT_EQ(u.OnlineDuziriSeconds, 2);
    EXPECT_EQ(u.OnlineRuudSeconds, 2);
    EXPECT_EQ(u.CustomQuestSeconds, 2);
    EXPECT_EQ(u.BossZoneSeconds, 2);
    u.BossZoneSeconds = 59;
    gObjUserSecondSteps(&u);
    EXPECT_EQ(u.BossZoneSeconds, 0) << "the boss zone check at every 60th second";
}

TEST_F(UserSecondStepsTest, TradeRequestLapsesAfterFiveSeconds)
{
    User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 101, 100);
    Request(INTERFACE_TRADE);
    Advance(4999);
    gObjCheckRequestTimeout(&gObj[kFirstUser]);
    EXPECT_TRUE(Sent().empty());
    Advance(1);
    gObjCheckRequestTimeout(&gObj[kFirstUser]);
    const std::vector<uint8_t> lapsed = {0xC1, 0x04, 0x3D, 0x03};
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x3D).at(0), lapsed);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x3D).at(0), lapsed);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x0D).size(), 1u) << "the other player's notice";
    for (int i : {kFirstUser, kFirstUser + 1})
    {
        EXPECT_EQ(gObj[i].m_IfState.use, 0u);
        EXPECT_EQ(gObj[i].TargetNumber, -1);
    }
}

TEST_F(UserSecondStepsTest, PartyRequestLapsesAsDeclined)
{
    User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 101, 100);
    Request(INTERFACE_PARTY);
    Advance(5000);
    gObjCheckRequestTimeout(&gObj[kFirstUser]);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x41).at(0), (std::vector<uint8_t>{0xC1, 0x04, 0x41, 0x00}));
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x41).empty());
    EXPECT_EQ(gObj[kFirstUser].PartyRequestPartner, -1);
    EXPECT_EQ(gObj[kFirstUser + 1].PartyRequestPartner, -1);
    EXPECT_EQ(gObj[kFirstUser + 1].m_IfState.use, 0u);
}

TEST_F(UserSecondStepsTest, OpenTradesAndOtherInterfacesDoNotLapse)
{
    User(kFirstUser, "alice", 0, 100, 100);
    User(kFirstUser + 1, "bob", 0, 101, 100);
    for (auto [kind, state] : {std::pair<uint32_t, uint32_t>{INTERFACE_TRADE, 1}, {7, 0}})
    {
        Request(kind, state);
        Advance(60000);
        gObjCheckRequestTimeout(&gObj[kFirstUser]);
        EXPECT_TRUE(Sent().empty()) << kind;
        EXPECT_EQ(gObj[kFirstUser].m_IfState.use, 1u) << kind;
        EXPECT_EQ(gObj[kFirstUser].TargetNumber, kFirstUser + 1) << kind;
    }
}
