// Whispers and disconnect orders that the storage service relays between the world servers of a group.
#include "tests/world/protocol/protocol_fixture.h"
#include "world/handlers/links/channel_relay_answers.h"
#include "world/social/whisper_cash.h"

namespace
{
class ChannelRelayTest : public ProtocolFixture
{
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        gWhisperCash.Clear();
        MapSvrGroupServerCount = 3;
    }
    void TearDown() override
    {
        MapSvrGroupServerCount = 0;
        gWhisperCash.Clear();
        ProtocolFixture::TearDown();
    }
    static Bytes Response(int index, uint8_t found)
    {
        Bytes f = {0xC1, 12, 0xC3, 0x03, 0, 0, 0, 0, found, 0, 0, 0};
        std::memcpy(f.data() + 4, &index, 4);
        return f;
    }
    static Bytes Relayed(const char* target, const char* sender, const char* text)
    {
        Bytes f(kWhisperRelaySize, 0);
        f[0] = 0xC1;
        f[1] = static_cast<uint8_t>(f.size());
        f[2] = 0xC2;
        std::memcpy(f.data() + 16, target, std::strlen(target));
        std::memcpy(f.data() + 26, sender, std::strlen(sender));
        std::memcpy(f.data() + 36, text, std::strlen(text));
        return f;
    }
};

const Bytes kNoSuchUser = {0xC1, 0x04, 0x0C, 0x00};
} // namespace

TEST_F(ChannelRelayTest, TheSenderHearsOfAFailureOnlyWhenEveryServerOfTheGroupMissedTheTarget)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> found; // the responses in arrival order
        uint8_t state;              // WhisperRelayState before them
        size_t failures;
    };
    const Case cases[] = {
        {"three misses", {0, 0, 0}, 1, 1},
        {"two misses are not yet all", {0, 0}, 1, 0},
        {"a find ends the wait", {1, 0, 0}, 1, 0},
        {"a late find still ends it", {0, 0, 1}, 1, 0},
        {"no whisper waits", {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        sent_.clear();
        const int user = Playing(kFirstUser, "Aldric");
        gObj[user].WhisperRelayState = c.state;
        gObj[user].WhisperRelayCount = 0;
        for (uint8_t found : c.found)
        {
            const Bytes f = Response(user, found);
            DGWhisperResponseRecv(f.data(), static_cast<int>(f.size()));
        }
        EXPECT_EQ(SentTo(user, 0x0C).size(), c.failures);
        if (c.failures == 1)
        {
            EXPECT_EQ(SentTo(user, 0x0C)[0], kNoSuchUser);
        }
        gObjDel(user);
    }
}

TEST_F(ChannelRelayTest, AResponseForAUserNoLongerPlayingIsLogged)
{
    const int user = LoggedIn(kFirstUser);
    gObj[user].WhisperRelayState = 1;
    const Bytes f = Response(user, 0);
    DGWhisperResponseRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_TRUE(Logged("Is no longer online LINE 9413"));
    EXPECT_EQ(gObj[user].WhisperRelayCount, 0);
    const Bytes outside = Response(kTotal + 5, 0);
    DGWhisperResponseRecv(outside.data(), static_cast<int>(outside.size()));
}

TEST_F(ChannelRelayTest, ARelayedWhisperReachesTheTargetHereAndAnEmptyOneNobody)
{
    const int target = Playing(kFirstUser + 1, "Corvin");
    const Bytes f = Relayed("Corvin", "Aldric", "hello there");
    DGWhisperOtherChannelRecv(f.data(), static_cast<int>(f.size()));
    Bytes expected = {0xC1, 25, 0x02, 'A', 'l', 'd', 'r', 'i', 'c', 0, 0, 0, 0};
    for (char c : std::string("hello there"))
        expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(0);
    ASSERT_EQ(SentTo(target, 0x02).size(), 1u);
    EXPECT_EQ(SentTo(target, 0x02)[0], expected);

    sent_.clear();
    const Bytes empty = Relayed("Corvin", "Aldric", "");
    DGWhisperOtherChannelRecv(empty.data(), static_cast<int>(empty.size()));
    const Bytes elsewhere = Relayed("Nobody", "Aldric", "hi");
    DGWhisperOtherChannelRecv(elsewhere.data(), static_cast<int>(elsewhere.size()));
    EXPECT_TRUE(sent_.empty());
}

TEST_F(ChannelRelayTest, ADisconnectOrderClosesTheNamedCharacterOnlyAndLogsOnce)
{
    const int shop = Playing(kFirstUser, "Trader");
    const int other = Playing(kFirstUser + 1, "Bystander");
    gObj[shop].OffTrade = 1;
    Bytes f = C1(0xC3, 0x04, Bytes(14, 0));
    std::memcpy(f.data() + 4, "Trader", 6);
    DGDisconnectOtherChannelRecv(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gObj[shop].OffTrade, 0);
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                            [](const std::string& l) { return l.find("Multi-Cast Disconnect: Trader") != std::string::npos; }),
              1);
    EXPECT_EQ(gObj[other].Connected, PLAYER_PLAYING);
    EXPECT_FALSE(Logged("Multi-Cast Disconnect: Bystander"));
}
