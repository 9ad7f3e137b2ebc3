// Saves while the storage link is down wait, in order and bounded, and reach the storage service once it
// accepted the link's log-in again; a newer save of the same owner replaces the waiting one. Saves also wait while
// the link's send queue is over half full, and a request that reads what they store goes behind them.
#include "link_fixture.h"

#include "world/base/client_engine.h"
#include "world/wire/links/kestrin_requests.h"

using namespace links_test;

namespace
{
// A C2 save frame of the head with a body byte that tells the saves apart.
Bytes Save(uint8_t head, uint8_t tag, size_t size = 40)
{
    Bytes f(size, tag);
    f[0] = 0xC2;
    f[1] = static_cast<uint8_t>(size >> 8);
    f[2] = static_cast<uint8_t>(size & 0xFF);
    f[3] = head;
    return f;
}

bool Send(const Bytes& frame, const char* owner)
{
    return KestrinSaveSend(frame.data(), static_cast<int>(frame.size()), owner);
}

bool IsLoadOf(const Bytes& frame, int index)
{
    return frame.size() == 28 && frame[0] == 0xC1 && frame[2] == 0x06 && (frame[26] | frame[27] << 8) == index;
}

class StorageOrderTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        ConnectStorageAccepted();
        OnLoop([] {
            for (int index : {kFirstUser, kFirstUser + 1})
                ASSERT_EQ(gObjAdd(40 + index, "10.0.0.9", index), index);
        });
    }
    // The storage service reads nothing meanwhile: saves of other characters fill the link's send queue until
    // the next one waits for room in it.
    void FillTheLink()
    {
        const Bytes filler = Save(0x07, 1, 8000);
        OnLoop([&] {
            for (size_t n = 0; KestrinSaveQueueFrames() == 0 && n < kSaveQueueMaxFrames; ++n)
                ASSERT_TRUE(Send(filler, ("filler" + std::to_string(n)).c_str()));
        });
        ASSERT_EQ(KestrinSaveQueueFrames(), 1u);
    }
};
} // namespace

TEST_F(StorageOrderTest, ALoadAskedRightAfterTheSaveThatWaitsForRoomOnTheLinkGoesBehindIt)
{
    FillTheLink();
    EXPECT_TRUE(Logged("[KestrinSaveQueue] the storage link's send queue is over half full: saves wait for room in it"));
    EXPECT_FALSE(Logged("[KestrinSaveQueue] the storage link is not ready"));
    const Bytes logout = Save(0x07, 2, 8000);
    const Bytes marker = Save(0x07, 3, 8000);
    OnLoop([&] {
        EXPECT_TRUE(Send(logout, "Alpha")); // Alpha's log-out
        GDReqCharacterInfo(kFirstUser, "alpha", "Alpha"); // and his log-in at once
        // A load asked by a connection that has gone by its turn is not sent: its answer would reach no one.
        GDReqCharacterInfo(kFirstUser + 1, "beta", "Beta");
        ++gObj[kFirstUser + 1].ConnectionContext->Generation;
        EXPECT_TRUE(Send(marker, "Omega"));
    });
    EXPECT_EQ(KestrinSaveQueueFrames(), 5u);

    // The service reads again: Alpha's save comes before his load, and nothing else between the save and the marker.
    std::vector<Bytes> after;
    bool seenLogout = false;
    for (;;)
    {
        const auto frame = kestrin_.ReadFrame();
        ASSERT_TRUE(frame.has_value()) << "the marker never came";
        ASSERT_FALSE(!seenLogout && IsLoadOf(*frame, kFirstUser)) << "the load overtook the save it reads";
        if (*frame == marker)
            break;
        if (seenLogout)
            after.push_back(*frame);
        seenLogout = seenLogout || *frame == logout;
    }
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(IsLoadOf(after[0], kFirstUser));
    EXPECT_TRUE(WaitLogged("[KestrinSaveQueue] request 0x06 of slot 4 dropped: the connection that asked has closed"));
}

TEST_F(StorageOrderTest, RequestsWaitingWhenTheLinkClosesGoWithItAndTheSavesStay)
{
    FillTheLink();
    OnLoop([] { GDReqCharacterInfo(kFirstUser, "alpha", "Alpha"); });
    EXPECT_EQ(KestrinSaveQueueFrames(), 2u);
    const size_t kept = OnLoopValue<size_t>([] { return KestrinSavesKept(); });
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([] { return !KestrinLinkReady(); }));
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSavesKept(); }), kept)
        << "the waiting save and those the service did not confirm stay for the next connection";
    // With the link down a request is lost at once, as every request on a closed link.
    const size_t waiting = OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); });
    OnLoop([] {
        const uint8_t load[28] = {0xC1, 28, 0x06};
        EXPECT_FALSE(KestrinRequestSend(load, sizeof(load), kFirstUser));
    });
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); }), waiting);
    // The next connection takes the saves, and no load.
    ConnectStorageAccepted();
    for (size_t saves = 0; saves < kept;)
    {
        const auto frame = kestrin_.ReadFrame();
        ASSERT_TRUE(frame.has_value()) << saves << " of " << kept << " saves came";
        ASSERT_FALSE(IsLoadOf(*frame, kFirstUser));
        saves += (*frame)[0] == 0xC2 && (*frame)[3] == 0x07 ? 1 : 0;
    }
}

TEST_F(LinksFixture, SavesWaitWhileTheStorageLinkIsDownAndGoOutInOrderOnceItLoggedIn)
{
    const Bytes alpha1 = Save(0x07, 1);
    const Bytes beta = Save(0x07, 2);
    const Bytes alpha2 = Save(0x07, 3);
    const Bytes alphaWarehouse = Save(0x09, 4);
    const Bytes anonymous = Save(0x11, 5);
    OnLoop([&] {
        EXPECT_TRUE(Send(alpha1, "Alpha"));
        EXPECT_TRUE(Send(beta, "Beta"));
        EXPECT_TRUE(Send(alpha2, "Alpha")); // replaces alpha1 where it waits
        EXPECT_TRUE(Send(alphaWarehouse, "Alpha"));
    });
    EXPECT_EQ(KestrinSaveQueueFrames(), 3u);

    // Connected but not yet accepted: the saves still wait.
    ConnectStorage();
    OnLoop([&] { EXPECT_TRUE(Send(anonymous, "")); });
    EXPECT_TRUE(kestrin_.Quiet());
    EXPECT_EQ(KestrinSaveQueueFrames(), 4u);

    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    for (const Bytes* expected : {&alpha2, &beta, &alphaWarehouse, &anonymous})
        EXPECT_EQ(kestrin_.ReadFrame(), *expected);
    // Counted on the loop: the last frame can reach the peer before the flush has dropped it.
    size_t left = 99;
    OnLoop([&] { left = KestrinSaveQueueFrames(); });
    EXPECT_EQ(left, 0u);

    // With the link ready a save goes out at once.
    const Bytes later = Save(0x07, 6);
    OnLoop([&] { EXPECT_TRUE(Send(later, "Gamma")); });
    EXPECT_EQ(kestrin_.ReadFrame(), later);

    // Lost again before the service confirmed any of them: what it was sent goes again first, in its order, and
    // Gamma's newer save takes the place of his older one, which nothing after it names.
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([] { return !KestrinLinkReady(); }));
    OnLoop([&] { EXPECT_TRUE(Send(Save(0x07, 7), "Gamma")); });
    EXPECT_EQ(KestrinSaveQueueFrames(), 5u);
    EXPECT_TRUE(Logged("[KestrinSaveQueue] the link closed with 5 save(s) not confirmed: they go again first on the "
                       "next link"));
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    for (const Bytes& expected : {alpha2, beta, alphaWarehouse, anonymous, Save(0x07, 7)})
        EXPECT_EQ(kestrin_.ReadFrame(), expected);
}

TEST_F(LinksFixture, TheSaveQueueIsBoundedAndRefusesMalformedFrames)
{
    OnLoop([] {
        for (size_t i = 0; i < kSaveQueueMaxFrames; ++i)
            ASSERT_TRUE(Send(Save(0x07, 1), ("owner" + std::to_string(i)).c_str()));
        EXPECT_FALSE(Send(Save(0x07, 2), "one too many"));
        // A full queue still takes the newer save of a waiting owner in place of the older one.
        EXPECT_TRUE(Send(Save(0x07, 3), "owner0"));
        EXPECT_FALSE(Send(Bytes{0xC1, 0x09, 0x07}, "short")); // its size byte says 9
        EXPECT_FALSE(Send(Bytes{0xC3, 0x03, 0x07}, "cipher"));
    });
    EXPECT_EQ(KestrinSaveQueueFrames(), kSaveQueueMaxFrames);
    EXPECT_TRUE(Logged("[KestrinSaveQueue] full"));
    EXPECT_TRUE(Logged("error-L2 : [KestrinSaveQueue] malformed save frame of 3 bytes"));
}
