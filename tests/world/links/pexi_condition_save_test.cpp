// The companions' condition progress reaches the storage service only once it was loaded from there: a save
// before the load answer would write nothing over the stored kills.
#include "link_fixture.h"
#include "world/economy/pexi_system.h"

using namespace links_test;

TEST_F(LinksFixture, TheConditionProgressIsSavedOnlyAfterItsLoadAnswer)
{
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return KestrinLinkReady(); }));
    OnLoop([] {
        gObjResetRecord(kFirstUser);
        OBJECT_DATA& o = gObj[kFirstUser];
        o.m_Index = kFirstUser;
        o.Type = OBJ_USER;
        o.Connected = PLAYER_PLAYING;
        std::strcpy(o.Name, "Tamer");
        o.PexiConditionLoaded = 0;
        GDReqSavePexiConditionInfo(&o);
    });
    EXPECT_TRUE(kestrin_.Quiet());

    OnLoop([] {
        gObj[kFirstUser].PexiConditionLoaded = 1;
        GDReqSavePexiConditionInfo(&gObj[kFirstUser]);
    });
    const auto saved = kestrin_.ReadFrame();
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 24u);
    EXPECT_EQ(Bytes(saved->begin(), saved->begin() + 9), (Bytes{0xC1, 0x18, 0x4E, 0x23, 'T', 'a', 'm', 'e', 'r'}));
}
