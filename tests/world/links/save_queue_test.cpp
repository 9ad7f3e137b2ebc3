// Saves while the storage link is down wait, in order and bounded, and reach the storage service once it
// accepted the link's log-in again; a newer save of the same owner replaces the waiting one.
#include "link_fixture.h"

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
} // namespace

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

    // Lost again: the next save waits for the next log-in.
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([] { return !KestrinLinkReady(); }));
    OnLoop([&] { EXPECT_TRUE(Send(Save(0x07, 7), "Gamma")); });
    EXPECT_EQ(KestrinSaveQueueFrames(), 1u);
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    EXPECT_EQ(kestrin_.ReadFrame(), Save(0x07, 7));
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
