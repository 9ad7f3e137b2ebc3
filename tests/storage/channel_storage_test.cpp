// Relays between the channels of a server group and the security code.
#include "ks_storage_fixture.h"

namespace
{
struct ChannelStorage : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Open({KS_CONN_ACCOUNT});
        peers.Add(1, ST_KESTRIN, 3);
        peers.Add(2, ST_KESTRIN, 3);
        peers.Add(3, ST_KESTRIN, 4);
        peers.Add(4, ST_EXKESTRIN, 3);
    }
    std::vector<int> SentSlots()
    {
        std::vector<int> slots;
        for (const auto& s : peers.All())
            slots.push_back(s.slot);
        return slots;
    }
};

TEST_F(ChannelStorage, AWhisperReachesTheGroupWithItsOriginWrittenIn)
{
    Bytes f = C1Frame(0xC2, 128);
    PutLe<uint16_t>(f, 4, 3);
    PutLe<int32_t>(f, 8, 999); // ignored in the request
    PutLe<int32_t>(f, 12, 4321);
    PutText(f, 16, "Target");
    PutText(f, 26, "Sender");
    PutText(f, 36, "hello there");
    PutLe<int16_t>(f, 124, -7);
    peers.Clear();
    Dispatch(f, 2);
    EXPECT_EQ(SentSlots(), (std::vector<int>{1, 2}));
    Bytes relay = f;
    PutLe<int32_t>(relay, 8, 2);
    EXPECT_EQ(peers.All()[0].bytes, relay);

    PutLe<uint16_t>(f, 4, 9);
    peers.Clear();
    Dispatch(f, 2);
    EXPECT_TRUE(peers.All().empty()) << "a group without servers hears nothing";

    // The answer of the target's server goes back to the origin.
    Bytes back = C1Frame(0xC3, 13);
    back[3] = 0x02;
    PutLe<int32_t>(back, 4, 2);
    PutLe<int32_t>(back, 8, 4321);
    back[12] = 1;
    peers.Clear();
    Dispatch(back, 3);
    ASSERT_EQ(SentSlots(), (std::vector<int>{2}));
    EXPECT_EQ(peers.All()[0].bytes, (Bytes{0xC1, 12, 0xC3, 0x03, 0xE1, 0x10, 0, 0, 1, 0, 0, 0}));
}

TEST_F(ChannelStorage, TheServerCountCountsTheGroupsServersOfThisService)
{
    auto count = [this](uint16_t group) {
        Bytes f = C1Frame(0xC3, 6);
        f[3] = 0x00;
        PutLe<uint16_t>(f, 4, group);
        peers.Clear();
        Dispatch(f, 1);
        auto sent = peers.SentTo(1);
        return sent.empty() ? Bytes{} : sent.back().bytes;
    };
    EXPECT_EQ(count(3), (Bytes{0xC1, 6, 0xC3, 0x01, 2, 0}));
    EXPECT_EQ(count(7), (Bytes{0xC1, 6, 0xC3, 0x01, 0, 0}));
}

TEST_F(ChannelStorage, ADisconnectOrderIsRelayedToTheGroup)
{
    Bytes f = C1Frame(0xC3, 18);
    f[3] = 0x04;
    PutText(f, 4, "acc1");
    f[15] = 0x5A; // not relayed
    PutLe<uint16_t>(f, 16, 4);
    peers.Clear();
    Dispatch(f, 1);
    EXPECT_EQ(SentSlots(), (std::vector<int>{3}));
    Bytes relay = f;
    relay[15] = 0;
    EXPECT_EQ(peers.All()[0].bytes, relay);
}

TEST_F(ChannelStorage, TheSecurityCodeIsStoredForAnExistingAccountOnly)
{
    auto code = [this](const std::string& account, int32_t value) {
        Bytes f = C1Frame(0xFB, 20);
        PutText(f, 3, account);
        PutLe<int32_t>(f, 16, value);
        Dispatch(f);
    };
    Sql("INSERT INTO vyronline.AccountCharacter (Id) VALUES ('acc1')");
    code("acc1", 482913);
    code("nobody", 1);
    EXPECT_EQ(Sql("SELECT string_agg(Id || ':' || SecCode, ',') FROM vyronline.AccountCharacter WHERE Id IN "
                  "('acc1', 'nobody')"),
              "acc1:482913");

    Bytes cut = C1Frame(0xFB, 19); // the code's last byte missing
    PutText(cut, 3, "acc1");
    Dispatch(cut);
    EXPECT_EQ(log.Count("error-L2"), 1);
    EXPECT_EQ(Sql("SELECT SecCode FROM vyronline.AccountCharacter WHERE Id = 'acc1'"), "482913");
}
}
