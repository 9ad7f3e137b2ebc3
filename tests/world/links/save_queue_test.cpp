// Saves while the storage link is down wait, in order and bounded, and reach the storage service once it
// accepted the link's log-in again; a newer save of the same records makes the older one needless. Saves also wait
// while the link's send queue is over half full, and a request that reads what they store goes behind them, with
// its player's newer saves behind it.
#include "link_fixture.h"

#include "world/base/client_engine.h"
#include "world/wire/links/kestrin_requests.h"

using namespace links_test;

namespace
{
bool Send(const Bytes& frame, const char* owner = "")
{
    return KestrinSaveSend(frame.data(), static_cast<int>(frame.size()), owner);
}

// The player-kill record (C1 1A FE), kept as it came.
Bytes KillRecord(uint8_t tag)
{
    Bytes f(26, tag);
    f[0] = 0xC1;
    f[1] = 26;
    f[2] = 0x1A;
    f[3] = 0xFE;
    return f;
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
        OnLoop([&] {
            for (size_t n = 0; KestrinSaveQueueFrames() == 0 && n < kSaveQueueMaxUnconfirmed; ++n)
                ASSERT_TRUE(Send(CharacterSaveFrame("filler" + std::to_string(n), 1)));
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
    const Bytes logout = CharacterSaveFrame("Alpha", 2);
    const Bytes marker = CharacterSaveFrame("Omega", 3);
    OnLoop([&] {
        EXPECT_TRUE(Send(logout)); // Alpha's log-out
        GDReqCharacterInfo(kFirstUser, "alpha", "Alpha"); // and his log-in at once
        // A load asked by a connection that has gone by its turn is not sent: its answer would reach no one.
        GDReqCharacterInfo(kFirstUser + 1, "beta", "Beta");
        ++gObj[kFirstUser + 1].ConnectionContext->Generation;
        EXPECT_TRUE(Send(marker));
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

// What a player's request reads is what his saves before it store: they keep their place before it, and his newer save
// goes behind it, while another player's newer save takes the place of his older one.
TEST_F(StorageOrderTest, ARequestKeepsItsPlayersSavesBeforeItAndHisNewerSaveGoesBehindIt)
{
    FillTheLink();
    OnLoop([&] {
        std::strcpy(gObj[kFirstUser].Name, "Alpha");
        EXPECT_TRUE(Send(CharacterSaveFrame("Alpha", 1)));
        EXPECT_TRUE(Send(CharacterSaveFrame("Beta", 1)));
        GDReqCharacterInfo(kFirstUser, "alpha", "Alpha");
        EXPECT_TRUE(Send(CharacterSaveFrame("Alpha", 2)));
        EXPECT_TRUE(Send(CharacterSaveFrame("Beta", 2)));
    });
    std::vector<Bytes> after;
    while (after.size() < 4)
    {
        const auto frame = kestrin_.ReadFrame();
        ASSERT_TRUE(frame.has_value()) << after.size() << " frames came after the fillers";
        const bool filler = frame->size() == sizeof(KsCharacterLinkMsg::CharacterSave) &&
                            std::memcmp(frame->data() + 15, "filler", 6) == 0;
        if (!filler && !IsConfirmation(*frame))
            after.push_back(*frame);
    }
    EXPECT_EQ(after[0], CharacterSaveFrame("Alpha", 1));
    EXPECT_EQ(after[1], CharacterSaveFrame("Beta", 2));
    EXPECT_TRUE(IsLoadOf(after[2], kFirstUser));
    EXPECT_EQ(after[3], CharacterSaveFrame("Alpha", 2));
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
    const Bytes alpha1 = CharacterSaveFrame("Alpha", 1);
    const Bytes beta = CharacterSaveFrame("Beta", 2);
    const Bytes alpha2 = CharacterSaveFrame("Alpha", 3);
    const Bytes alphaWarehouse = WarehouseSaveFrame("Alpha", 4); // an account of that name: another record
    const Bytes deltaInventory = InventorySaveFrame("Delta", 5);
    OnLoop([&] {
        EXPECT_TRUE(Send(alpha1));
        EXPECT_TRUE(Send(beta));
        EXPECT_TRUE(Send(alpha2)); // takes alpha1's place where it waits
        EXPECT_TRUE(Send(alphaWarehouse));
    });
    EXPECT_EQ(KestrinSaveQueueFrames(), 3u);

    // Connected but not yet accepted: the saves still wait.
    ConnectStorage();
    OnLoop([&] { EXPECT_TRUE(Send(deltaInventory)); });
    EXPECT_TRUE(kestrin_.Quiet());
    EXPECT_EQ(KestrinSaveQueueFrames(), 4u);

    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    for (const Bytes* expected : {&alpha2, &beta, &alphaWarehouse, &deltaInventory})
        EXPECT_EQ(kestrin_.ReadFrame(), *expected);
    // Counted on the loop: the last frame can reach the peer before the flush has dropped it.
    size_t left = 99;
    OnLoop([&] { left = KestrinSaveQueueFrames(); });
    EXPECT_EQ(left, 0u);

    // With the link ready a save goes out at once.
    const Bytes later = CharacterSaveFrame("Gamma", 6);
    OnLoop([&] { EXPECT_TRUE(Send(later)); });
    EXPECT_EQ(kestrin_.ReadFrame(), later);

    // Lost again before the service confirmed any of them: what it was sent goes again first, in its order, but for
    // Gamma's: his newer save, which waits behind them, stands for it.
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([] { return !KestrinLinkReady(); }));
    OnLoop([&] { EXPECT_TRUE(Send(CharacterSaveFrame("Gamma", 7))); });
    EXPECT_EQ(KestrinSaveQueueFrames(), 5u);
    EXPECT_TRUE(Logged("[KestrinSaveQueue] the link closed with 5 save(s) not confirmed: they go again first on the "
                       "next link"));
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    for (const Bytes& expected : {alpha2, beta, alphaWarehouse, deltaInventory, CharacterSaveFrame("Gamma", 7)})
        EXPECT_EQ(kestrin_.ReadFrame(), expected);
}

TEST_F(LinksFixture, FramesKeptAsTheyCameAreBoundedApartAndMalformedFramesAreRefused)
{
    OnLoop([] {
        for (size_t i = 0; i < kSaveQueueMaxAsTheyCame; ++i)
            ASSERT_TRUE(Send(KillRecord(static_cast<uint8_t>(i))));
        EXPECT_FALSE(Send(KillRecord(1)));
        // The saves of records are bounded by the records: they are kept all the same.
        EXPECT_TRUE(Send(CharacterSaveFrame("Alpha", 1)));
        EXPECT_TRUE(Send(CharacterSaveFrame("Alpha", 2)));
        EXPECT_FALSE(Send(Bytes{0xC1, 0x09, 0x07})); // its size byte says 9
        EXPECT_FALSE(Send(Bytes{0xC3, 0x03, 0x07}));
    });
    EXPECT_EQ(KestrinSaveQueueFrames(), kSaveQueueMaxAsTheyCame + 1);
    EXPECT_TRUE(Logged("[KestrinSaveQueue] full (65536 frames kept as they came, 1703936 bytes): save 0x1A not kept"));
    EXPECT_TRUE(Logged("error-L2 : [KestrinSaveQueue] malformed save frame of 3 bytes"));
    // A save of a kind the queue knows that is too short for it is kept as it came, with a line.
    OnLoop([] {
        Bytes shortCharacter(40, 0);
        shortCharacter[0] = 0xC2;
        shortCharacter[2] = 40;
        shortCharacter[3] = 0x07;
        KestrinSaveQueueClear();
        EXPECT_TRUE(Send(shortCharacter));
    });
    EXPECT_TRUE(Logged("error-L2 : [KestrinSaveQueue] character save of 40 bytes is malformed: kept as it came"));
}
