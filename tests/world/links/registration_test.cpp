// The first message on each link, as the services receive it: the login service's server registration and
// the server log-in of the storage and extended storage services, byte for byte against their layouts.
#include "link_fixture.h"

using namespace links_test;

namespace
{
void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// C1 5E 00: 3 = 1; 4-5 client port; 6-55 server name, zero-ended; 56-57 server code; 58-61 zero; 62-93 the link
// key, zero-padded.
Bytes StorageLogin(uint16_t port, const std::string& name, uint16_t code, const std::string& key)
{
    Bytes b(94, 0);
    b[0] = 0xC1;
    b[1] = 94;
    b[2] = 0x00;
    b[3] = 1;
    Put16(b, 4, port);
    std::copy(name.begin(), name.end(), b.begin() + 6);
    Put16(b, 56, code);
    std::copy(key.begin(), key.end(), b.begin() + 62);
    return b;
}

// The login service's: the same up to 57, then 58 the VIP level, 59 zero, 60-61 the machine-id limit, and the key.
Bytes PellamRegistration(uint16_t port, const std::string& name, uint16_t code, uint8_t vip, uint16_t limit,
                         const std::string& key)
{
    Bytes b = StorageLogin(port, name, code, key);
    b[58] = vip;
    Put16(b, 60, limit);
    return b;
}
} // namespace

TEST_F(LinksFixture, EachLinkOpensWithItsLogInMessageByteForByte)
{
    struct Case
    {
        const char* what;
        std::string name;     // the configured server name
        std::string expected; // what the message carries
        std::string key;      // the configured link key
        std::string sentKey;  // what its field carries
    };
    const std::string longName(60, 'N');
    const std::string fullKey(32, 'k');
    const Case cases[] = {
        {"a short name", "Valdor-Test", "Valdor-Test", "a-link-key", "a-link-key"},
        // The name field keeps its terminator: 49 characters go out.
        {"a name longer than the field", longName.substr(0, 49), longName.substr(0, 49), "a-link-key", "a-link-key"},
        // A key fills its field without a terminator; one that does not fit is not sent, not even in part.
        {"a key of the whole field", "Valdor-Test", "Valdor-Test", fullKey, fullKey},
        {"a key longer than the field", "Valdor-Test", "Valdor-Test", fullKey + "k", ""},
    };
    size_t connects = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::strcpy(gConfigread.ServerName, c.name.c_str());
        gConfigread.ServerCode = 0x0123;
        gConfigread.ValdorPort = 0xD9A7;
        gConfigread.MachineIDConnectionLimitCount = 0x0203;
        gConfigread.LinkKey = c.key;
        ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectServices(); }));
        ASSERT_TRUE(pellam_.Accept());
        ASSERT_TRUE(kestrin_.Accept());
        ASSERT_TRUE(quorin_.Accept());
        EXPECT_EQ(pellam_.ReadFrame(), PellamRegistration(0xD9A7, c.expected, 0x0123, 0, 0x0203, c.sentKey));
        EXPECT_EQ(kestrin_.ReadFrame(), StorageLogin(0xD9A7, c.expected, 0x0123, c.sentKey));
        EXPECT_EQ(quorin_.ReadFrame(), StorageLogin(0xD9A7, c.expected, 0x0123, c.sentKey));
        // Each line follows its link's log-in message, on the window thread: once per case.
        ++connects;
        EXPECT_TRUE(WaitLogged("Pellam Connected (127.0.0.1)", connects));
        EXPECT_TRUE(WaitLogged("Kestrin connect IP [ 127.0.0.1 ] PORT [ " + std::to_string(kestrin_.Port()) + " ]",
                               connects));
        EXPECT_TRUE(WaitLogged(
            "ExKestrin connect IP [ 127.0.0.1 ] PORT [ " + std::to_string(quorin_.Port()) + " ]", connects));
        OnLoop([] { CloseServiceLinks(); });
    }
}

TEST_F(LinksFixture, TheBattlefieldWorldHasNoExtendedStorageLink)
{
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    EXPECT_TRUE(OnLoopValue<bool>([] { return ConnectQuorinLink(gConfigread.QuorinIP); }));
    EXPECT_EQ(wsQuorinLink.IsUp(), 0);
    EXPECT_FALSE(Logged("ExKestrin connect"));
}

TEST_F(LinksFixture, AServiceThatIsNotListeningIsReportedAndLeavesTheLinkDown)
{
    gConfigread.KestrinPort = 1; // nothing listens there
    gConfigread.QuorinPort = 1;
    // The connects start without waiting; their refusal comes as the links' connect notices.
    EXPECT_TRUE(OnLoopValue<bool>([] { return ConnectKsLink(gConfigread.KestrinIP); }));
    EXPECT_TRUE(OnLoopValue<bool>([] { return ConnectQuorinLink(gConfigread.QuorinIP); }));
    EXPECT_TRUE(WaitLogged("Kestrin connect fail IP [ 127.0.0.1 ] PORT [ 1 ]"));
    EXPECT_TRUE(WaitLogged("ExKestrin connect fail IP [ 127.0.0.1 ] PORT [ 1 ]"));
    EXPECT_FALSE(KestrinLinkReady());
    EXPECT_EQ(wsKestrinLink.IsUp(), 0);
    EXPECT_EQ(wsKestrinLink.IsConnecting(), 0);
    EXPECT_FALSE(Logged("Kestrin connect IP"));
}

TEST_F(LinksFixture, TheStartUpTriesTheStorageLinksOnlyOnceTheLoginLinkIsConnected)
{
    gConfigread.PellamPort = 1; // the login service cannot be reached
    EXPECT_TRUE(OnLoopValue<bool>([] { return ConnectServices(); })) << "the connect does not wait";
    ASSERT_TRUE(WaitLogged("[error] Pellam Connect fail"));
    EXPECT_TRUE(Logged("the links are tried again every 10 seconds"));
    EXPECT_FALSE(kestrin_.Pending(300)) << "the storage link was tried without the login link";
    EXPECT_FALSE(quorin_.Pending(0));

    // With the login service there, each link follows the one before it.
    gConfigread.PellamPort = pellam_.Port();
    {
        std::lock_guard<std::mutex> guard(linesLock_);
        lines_.clear();
    }
    EXPECT_TRUE(OnLoopValue<bool>([] { return ConnectServices(); }));
    ASSERT_TRUE(pellam_.Accept());
    ASSERT_TRUE(kestrin_.Accept());
    ASSERT_TRUE(quorin_.Accept());
    EXPECT_TRUE(pellam_.ReadFrame().has_value());
    EXPECT_TRUE(kestrin_.ReadFrame().has_value());
    EXPECT_TRUE(quorin_.ReadFrame().has_value());
    EXPECT_FALSE(Logged("[error]"));
}
