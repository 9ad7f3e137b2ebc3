// Frames relayed to the world servers of a group are built by the storage service with their own size: a
// request whose size field is larger than the relay (more bytes than the layout reads) must not hand that
// size on, or every receiving link cuts the next frame in the wrong place.
#include "ks_storage_fixture.h"

namespace
{
struct GroupRelay : StorageDbFixture
{
    void SetUp() override
    {
        StorageDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        peers.Add(1, ST_KESTRIN, 3);
        peers.Add(2, ST_KESTRIN, 3);
    }
};

struct Relay
{
    const char* name;
    uint8_t head;
    int sub; // -1: none
    int size; // of the relay
    int sent; // of the request, its size field saying so
};

const Relay kRelays[] = {
    {"castle message", 0x80, 0x0F, 134, 200},
    {"castle state", 0x80, 0x17, 32, 60},
    {"global post", 0x80, 0x1F, 160, 250},
    {"whisper to another channel", 0xC2, -1, 128, 140},
};
} // namespace

TEST_F(GroupRelay, EveryRelayCarriesItsOwnSizeAndTheRequestsFields)
{
    for (const Relay& r : kRelays)
    {
        SCOPED_TRACE(r.name);
        Bytes f = C1Frame(r.head, r.sent);
        if (r.sub >= 0)
            f[3] = static_cast<uint8_t>(r.sub);
        PutLe<uint16_t>(f, 4, 3);
        for (int i = 6; i < r.sent; ++i)
            f[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        peers.Clear();
        Dispatch(f, 2);
        const auto sent = peers.All();
        ASSERT_EQ(sent.size(), 2u);
        const Bytes& relay = sent[0].bytes;
        ASSERT_EQ(relay.size(), static_cast<size_t>(r.size));
        EXPECT_EQ(relay[0], 0xC1);
        EXPECT_EQ(relay[1], r.size) << "the relay's size field is its own";
        EXPECT_EQ(relay[2], r.head);
        EXPECT_EQ(GetLe<uint16_t>(relay, 4), 3);
        // A field the layout copies comes from the request (byte 12 lies inside every layout).
        EXPECT_EQ(relay[12], 12);
    }
}
