#include "platform/ticks.h"
#include "settings_fixture.h"
#include "world/base/settings/connect_member.h"

namespace
{
class ConnectMemberTest : public SettingsFixture
{
protected:
    void TearDown() override
    {
        platform::SetTickCountForTest(std::nullopt);
        SettingsFixture::TearDown();
    }
    const std::string path_ = "..\\Data\\\\Other\\ConnectMember.xml";
};
}

TEST_F(ConnectMemberTest, NamesAreCaseSensitiveAndEmptyNeverMatches)
{
    Write("../Data/Other/ConnectMember.xml", "<ConnectMember><Account Name=\"Alice\"/><Other Name=\"bob\"/>"
                                             "<Account/><Account Name=\"Alice\"/></ConnectMember>");
    CConMember members;
    members.Load(path_);
    EXPECT_TRUE(members.IsMember("Alice"));
    EXPECT_FALSE(members.IsMember("alice"));
    EXPECT_TRUE(members.IsMember("bob")); // every sibling after the first Account counts
    EXPECT_FALSE(members.IsMember(""));
    EXPECT_EQ(members.Count(), 3u);   // Alice once, bob, and the empty name
}

TEST_F(ConnectMemberTest, MalformedFileEmptiesTheList)
{
    Write("../Data/Other/ConnectMember.xml", "<ConnectMember><Account Name=\"Alice\"/></ConnectMember>");
    CConMember members;
    members.Load(path_);
    Write("../Data/Other/ConnectMember.xml", "<ConnectMember><Account");
    members.Load(path_);
    EXPECT_TRUE(Logged("File ..\\Data\\\\Other\\ConnectMember.xml not found ("));
    EXPECT_FALSE(members.IsMember("Alice"));
}

TEST_F(ConnectMemberTest, PeriodicReloadEveryFiveMinutesAcrossTheWrap)
{
    Write("../Data/Other/ConnectMember.xml", "<ConnectMember><Account Name=\"first\"/></ConnectMember>");
    CConMember members;
    platform::SetTickCountForTest(0xFFFFFFFFull - 1000); // just before the 32-bit tick count wraps
    members.PeriodicReload();
    EXPECT_TRUE(members.IsMember("first"));

    Write("../Data/Other/ConnectMember.xml", "<ConnectMember><Account Name=\"second\"/></ConnectMember>");
    platform::SetTickCountForTest(0xFFFFFFFFull - 1000 + 299999);
    members.PeriodicReload();
    EXPECT_TRUE(members.IsMember("first"));
    platform::SetTickCountForTest(0xFFFFFFFFull - 1000 + 300000);
    members.PeriodicReload();
    EXPECT_TRUE(members.IsMember("second"));
    EXPECT_FALSE(members.IsMember("first"));
}

TEST_F(ConnectMemberTest, TimerReloadReportsAFailureInTheLogOnly)
{
    CConMember members;
    platform::SetTickCountForTest(400000);
    members.PeriodicReload();
    EXPECT_TRUE(Logged("File ..\\Data\\\\Other\\ConnectMember.xml not found ("));
    EXPECT_FALSE(Logged("[error] File"));
}
