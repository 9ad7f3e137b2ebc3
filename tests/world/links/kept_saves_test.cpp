// A save is kept until the storage service confirmed it: the saves a link did not confirm go again, first and in
// their order, on the next link; a confirmation lost with its link is asked again behind them; an answer stands for
// every confirmation asked before it; a newer save never takes a place ahead of a joint save that names its owner;
// and the queue asks for a confirmation itself every few hundred saves. The gens saves of the extended storage link
// are kept the same way, and a leave waits for them.
#include "link_fixture.h"

#include "world/data/moments.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/objects/close_answer.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/quorin_save_queue.h"

#include <cstring>

using namespace links_test;

namespace
{
Bytes Save(uint8_t head, uint8_t tag)
{
    Bytes f(40, tag);
    f[0] = 0xC2;
    f[1] = 0;
    f[2] = 40;
    f[3] = head;
    return f;
}

// A gens save (C1 F8 sub) of the test's own size.
Bytes GensSave(uint8_t sub, uint8_t tag)
{
    Bytes f(24, tag);
    f[0] = 0xC1;
    f[1] = 24;
    f[2] = 0xF8;
    f[3] = sub;
    return f;
}

class KeptSavesTest : public LinksFixture
{
protected:
    void TearDown() override
    {
        OnLoop([] {
            ClearHeldLogOuts();
            QuorinSaveQueueClear();
        });
        LinksFixture::TearDown();
    }
    void Send(const Bytes& save, const char* owner)
    {
        OnLoop([&] { ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), owner)); });
    }
    uint64_t Mark()
    {
        return OnLoopValue<uint64_t>([] { return KestrinSavesMark(); });
    }
    bool Reached(uint64_t mark)
    {
        return OnLoopValue<bool>([mark] { return KestrinSavesReached(mark); });
    }
    void Reconnect()
    {
        kestrin_.Drop();
        ASSERT_TRUE(WaitFor([this] { return !OnLoopValue<bool>([] { return wsKestrinLink.IsUp(); }); }));
        ConnectStorageAccepted();
    }
};
} // namespace

TEST_F(KeptSavesTest, ConfirmedSavesAreForgottenAndTheRestGoAgainFirstInTheirOrder)
{
    ConnectStorageAccepted();
    Send(Save(0x07, 1), "Alpha");
    Send(Save(0x07, 2), "Beta");
    const uint64_t mark = Mark();
    Bytes confirmation;
    EXPECT_EQ(UpToConfirmation(kestrin_, confirmation), (std::vector<Bytes>{Save(0x07, 1), Save(0x07, 2)}));
    EXPECT_FALSE(Reached(mark));
    ASSERT_TRUE(kestrin_.Send(confirmation));
    ASSERT_TRUE(WaitFor([&] { return Reached(mark); }));
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSavesUnconfirmed(); }), 0u);

    // Sent after the confirmation, not confirmed: they go again on the next link, before what waited there.
    Send(Save(0x07, 3), "Alpha");
    Send(Save(0x11, 4), "Gamma");
    ASSERT_EQ(kestrin_.ReadFrame(), Save(0x07, 3));
    ASSERT_EQ(kestrin_.ReadFrame(), Save(0x11, 4));
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([this] { return !OnLoopValue<bool>([] { return KestrinLinkReady(); }); }));
    Send(Save(0x07, 5), "Beta");
    ConnectStorageAccepted();
    for (const Bytes& expected : {Save(0x07, 3), Save(0x11, 4), Save(0x07, 5)})
        EXPECT_EQ(kestrin_.ReadFrame(), expected);
    EXPECT_TRUE(kestrin_.Quiet()) << "nothing else goes: Alpha's and Beta's first saves were confirmed";
}

TEST_F(KeptSavesTest, AConfirmationLostWithTheLinkIsAskedAgainBehindWhatGoesAgainAndAnAnswerStandsForTheOnesBefore)
{
    ConnectStorageAccepted();
    Send(Save(0x07, 1), "Alpha");
    const uint64_t first = Mark();
    Bytes lost;
    EXPECT_EQ(UpToConfirmation(kestrin_, lost), std::vector<Bytes>{Save(0x07, 1)});
    Reconnect();
    Bytes asked;
    EXPECT_EQ(UpToConfirmation(kestrin_, asked), std::vector<Bytes>{Save(0x07, 1)});
    EXPECT_NE(asked, lost) << "asked anew";
    // The answer to the lost one is none of this link's.
    ASSERT_TRUE(kestrin_.Send(lost));
    EXPECT_TRUE(WaitLogged("was dropped: none was asked on this link"));
    EXPECT_FALSE(Reached(first));

    // Two asked one after the other: the answer to the second confirms the first too.
    Send(Save(0x07, 2), "Beta");
    const uint64_t second = Mark();
    Send(Save(0x07, 3), "Gamma");
    const uint64_t third = Mark();
    Bytes secondAsked;
    Bytes thirdAsked;
    EXPECT_EQ(UpToConfirmation(kestrin_, secondAsked), std::vector<Bytes>{Save(0x07, 2)});
    EXPECT_EQ(UpToConfirmation(kestrin_, thirdAsked), std::vector<Bytes>{Save(0x07, 3)});
    ASSERT_TRUE(kestrin_.Send(thirdAsked));
    ASSERT_TRUE(WaitFor([&] { return Reached(third); }));
    EXPECT_TRUE(Reached(first));
    EXPECT_TRUE(Reached(second));
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSavesUnconfirmed(); }), 0u);
}

TEST_F(KeptSavesTest, ANewerSaveTakesTheWaitingOnesPlaceOnlyWhereNoLaterSaveNamesItsOwner)
{
    // The link is down: everything waits. Alpha hands an item to Beta (their joint save), then both save again.
    Send(Save(0x07, 1), "Alpha");
    Send(Save(0x07, 2), "Beta");
    Send(Save(0x07, 3), "Alpha"); // nothing between names Alpha: it takes the first one's place
    const Bytes pair = Save(0x0A, 4);
    OnLoop([&] { ASSERT_TRUE(KestrinSaveSendOfTwo(pair.data(), static_cast<int>(pair.size()), "Alpha", "Beta")); });
    Send(Save(0x07, 5), "Beta"); // the joint save names Beta: this one goes behind it
    Send(Save(0x07, 6), "Alpha");
    Send(Save(0x07, 7), "Alpha"); // takes the place of Alpha's save behind the joint one
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); }), 5u);
    ConnectStorageAccepted();
    for (const Bytes& expected : {Save(0x07, 3), Save(0x07, 2), pair, Save(0x07, 5), Save(0x07, 7)})
        EXPECT_EQ(kestrin_.ReadFrame(), expected);
}

TEST_F(KeptSavesTest, EveryFewHundredSavesTheQueueAsksForAConfirmationItself)
{
    ConnectStorageAccepted();
    OnLoop([] {
        for (size_t n = 0; n < kSaveQueueMarkEvery; ++n)
        {
            const Bytes save = Save(0x07, static_cast<uint8_t>(n));
            ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), ("c" + std::to_string(n)).c_str()));
        }
    });
    Bytes confirmation;
    EXPECT_EQ(UpToConfirmation(kestrin_, confirmation).size(), kSaveQueueMarkEvery);
    ASSERT_TRUE(kestrin_.Send(confirmation));
    EXPECT_TRUE(WaitFor([this] { return OnLoopValue<size_t>([] { return KestrinSavesUnconfirmed(); }) == 0; }));
}

TEST_F(KeptSavesTest, GensSavesWaitForTheExtendedLinkGoAgainWhenItDropsAndTheLeaveWaitsForThem)
{
    ConnectLogin();
    ASSERT_TRUE(pellam_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return PellamLinkReady(); }));
    ConnectStorageAccepted();
    OnLoop([] {
        ASSERT_EQ(gObjAdd(40 + kFirstUser, "10.0.0.9", kFirstUser), kFirstUser);
        std::strcpy(gObj[kFirstUser].AccountID, "alpha");
        std::strcpy(gObj[kFirstUser].Name, "Alpha");
    });
    // The extended link is down: Alpha's points and kill list wait; newer points behind the kill list, which names
    // him, and newer points again in their place.
    const Bytes points = GensSave(0x07, 1);
    const Bytes kills = GensSave(0x08, 2);
    const Bytes morePoints = GensSave(0x07, 3);
    const Bytes latestPoints = GensSave(0x07, 4);
    OnLoop([&] {
        for (const Bytes* save : {&points, &kills, &morePoints, &latestPoints})
            ASSERT_TRUE(QuorinSaveSend(save->data(), static_cast<int>(save->size()), "Alpha", "alpha"));
        EXPECT_TRUE(QuorinSavesUnconfirmed("alpha"));
        EXPECT_FALSE(QuorinSavesUnconfirmed("beta"));
        GJUserCloseSend(&gObj[kFirstUser]);
    });
    EXPECT_TRUE(Logged("[QuorinSaveQueue] the extended storage link is not ready: saves wait for it"));

    // The storage service confirms the leave's saves: the account stays held for the gens saves.
    Bytes confirmation;
    UpToConfirmation(kestrin_, confirmation);
    ASSERT_TRUE(kestrin_.Send(confirmation));
    EXPECT_TRUE(pellam_.Quiet(500));

    // The extended link comes and goes before it answers: the saves go again on the next one, then the log-out.
    for (int connection = 0; connection < 2; ++connection)
    {
        ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectQuorinLink(gConfigread.QuorinIP); }));
        ASSERT_TRUE(quorin_.Accept());
        ASSERT_TRUE(quorin_.ReadFrame().has_value()); // its log-in
        ASSERT_TRUE(quorin_.Send(LoginAnswer(1)));
        Bytes asked;
        EXPECT_EQ(UpToConfirmation(quorin_, asked), (std::vector<Bytes>{points, kills, latestPoints}));
        if (connection == 0)
        {
            quorin_.Drop();
            ASSERT_TRUE(WaitFor([this] { return !OnLoopValue<bool>([] { return wsQuorinLink.IsUp(); }); }));
            EXPECT_TRUE(pellam_.Quiet());
            continue;
        }
        ASSERT_TRUE(quorin_.Send(asked));
    }
    const auto logOut = pellam_.ReadFrame();
    ASSERT_TRUE(logOut && (*logOut)[2] == 0x05);
    EXPECT_FALSE(OnLoopValue<bool>([] { return QuorinSavesUnconfirmed("alpha"); }));
}

TEST(SavesConfirmedMoment, FreesTheAccountsThenLetsTheMovesGoThenTellsTheLeavers)
{
    using Listener = void (*)();
    const Listener order[] = {LogOutHoldSavesConfirmed, MapServerMovesSavesConfirmed, CloseAnswersSavesConfirmed};
    ASSERT_EQ(gMomentSavesConfirmed.count, std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(gMomentSavesConfirmed.callbacks[i], order[i]) << "listener " << i;
}
