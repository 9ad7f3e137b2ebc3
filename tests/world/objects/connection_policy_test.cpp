// Who may hold the user slots: the connections one address may hold (the launcher's address aside, offline
// characters not counted), and the connections closed before log-in for sending nothing after their greeting, or
// for not logging in within the bound however much they send.
#include "tests/world/protocol/protocol_fixture.h"

#include "world/base/config_read.h"
#include "world/objects/connection_policy.h"
#include "world/objects/object_state.h"

#include <cstring>
#include <string>

namespace
{
class ConnectionPolicyTest : public ProtocolFixture
{
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        gConfigread.MaxConnectionsPerIP = 2;
        std::strcpy(gConfigread.LauncherProxyWhiteListIP, "10.0.0.9");
        gConfigread.IdleFirstFrameSeconds = 10;
        gConfigread.IdleLogInSeconds = 60;
    }
    void TearDown() override
    {
        gConfigread.MaxConnectionsPerIP = 0;
        gConfigread.LauncherProxyWhiteListIP[0] = '\0';
        gConfigread.IdleFirstFrameSeconds = 0;
        gConfigread.IdleLogInSeconds = 0;
        ProtocolFixture::TearDown();
    }
    // The connection was closed: its socket let go.
    static bool Closed(int index) { return gObj[index].Socket == -1; }
    // The closes of the last pass, told in the line once a minute after the first has gone, not before.
    void ExpectToldAMinuteOn(const std::string& line)
    {
        Advance(59999);
        TellIdleConnectionCloses();
        EXPECT_FALSE(Logged("[Idle]"));
        Advance(1);
        TellIdleConnectionCloses();
        EXPECT_TRUE(Logged(line));
    }
};

TEST_F(ConnectionPolicyTest, AnAddressHoldsItsShareOfTheSlots)
{
    Connect(kFirstUser, "10.1.1.1");
    EXPECT_TRUE(ConnectionAddressAdmitted("10.1.1.1"));
    Connect(kFirstUser + 1, "10.1.1.1");
    EXPECT_FALSE(ConnectionAddressAdmitted("10.1.1.1"));
    EXPECT_TRUE(Logged("IP: [10.1.1.1] Reached Maximum Allowed Connections"));
    EXPECT_TRUE(ConnectionAddressAdmitted("10.1.1.2")) << "each address counts its own";

    // An offline shop keeps its slot without a connection.
    gObj[kFirstUser].OffTrade = 1;
    EXPECT_TRUE(ConnectionAddressAdmitted("10.1.1.1"));

    // The launcher's address, in any case, is not limited; nor is any address with a limit of 0.
    Connect(kFirstUser + 2, "10.0.0.9");
    Connect(kFirstUser + 3, "10.0.0.9");
    EXPECT_TRUE(ConnectionAddressAdmitted("10.0.0.9"));
    std::strcpy(gConfigread.LauncherProxyWhiteListIP, "10.0.0.8");
    EXPECT_FALSE(ConnectionAddressAdmitted("10.0.0.9"));
    gConfigread.MaxConnectionsPerIP = 0;
    EXPECT_TRUE(ConnectionAddressAdmitted("10.0.0.9"));
}

TEST_F(ConnectionPolicyTest, AConnectionSilentSinceItsGreetingIsClosedBeforeLogIn)
{
    const int silent = Connect(kFirstUser);
    const int framed = Connect(kFirstUser + 1);
    gObj[framed].FrameSeen = 1;
    const int loggedIn = LoggedIn(kFirstUser + 2);
    Advance(10000);
    gObjSecondProc();
    EXPECT_FALSE(Closed(silent)) << "silent for exactly the bound";
    Advance(1);
    gObjSecondProc();
    EXPECT_TRUE(Closed(silent));
    EXPECT_FALSE(Closed(framed)) << "its silence after a frame has the half minute";
    EXPECT_FALSE(Closed(loggedIn));
    EXPECT_FALSE(Logged("Response error after connection causes conclusion"));

    // The closes are told once a minute, not one line each.
    EXPECT_FALSE(Logged("[Idle]"));
    ExpectToldAMinuteOn("[Idle] silent connections closed in the last minute: 1");
}

TEST_F(ConnectionPolicyTest, AConnectionThatDoesNotLogInWithinTheBoundIsClosedHoweverMuchItSends)
{
    const int talking = Connect(kFirstUser);                 // a frame every 25 s, never a log-in
    const int proxied = Connect(kFirstUser + 1, "10.0.0.9"); // the launcher's address too
    const int loggingIn = Connect(kFirstUser + 2);
    for (int beat = 0; beat < 2; ++beat)
    {
        Advance(25000);
        for (int index : {talking, proxied, loggingIn})
        {
            gObj[index].ResponseTick = GetTickCount();
            gObj[index].FrameSeen = 1;
        }
        gObjSecondProc();
    }
    // A real client's account is accepted within the bound: its connection stays past it.
    static const char code[sizeof(USER_DATA::PersonalCode)] = "1234567";
    std::strcpy(gObj[loggingIn].AccountID, "tester");
    ASSERT_EQ(gObjAcceptAccountAuth(loggingIn, "tester", 1, 2, code), 1);
    Advance(10000);
    gObjSecondProc();
    EXPECT_FALSE(Closed(talking)) << "exactly the bound since the greeting";
    Advance(1);
    gConfigread.IdleLogInSeconds = 0;
    gObjSecondProc();
    EXPECT_FALSE(Closed(talking)) << "0: no bound";
    gConfigread.IdleLogInSeconds = 60;
    gObjSecondProc();
    EXPECT_TRUE(Closed(talking));
    EXPECT_TRUE(Closed(proxied));
    EXPECT_FALSE(Closed(loggingIn));
    EXPECT_EQ(gObj[loggingIn].Connected, PLAYER_LOGGED);

    // The closes are told once a minute, in a line of their own.
    ExpectToldAMinuteOn("[Idle] connections without a log-in closed in the last minute: 2");
    EXPECT_FALSE(Logged("[Idle] silent connections"));
}
} // namespace
