// A save is kept until the storage service confirmed it: the saves a link did not confirm go again, first and in
// their order, on the next link; a confirmation lost with its link is asked again behind them; an answer stands for
// every confirmation asked before it; a newer save of the same records takes the older one's place or goes behind
// everything, so that no record is stored older than it was last told; and the queue asks for a confirmation itself
// every few hundred saves. The gens saves of the extended storage link
// are kept the same way, and a leave waits for them.
#include "link_fixture.h"

#include "world/data/moments.h"
#include "world/economy/play_time_event.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/objects/close_answer.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/quorin_save_queue.h"

#include <cstring>

using namespace links_test;

namespace
{
Bytes Save(const char* name, uint8_t tag)
{
    return CharacterSaveFrame(name, tag);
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
    void Send(const Bytes& save)
    {
        OnLoop([&] { ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), "")); });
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
    Send(Save("Alpha", 1));
    Send(Save("Beta", 2));
    const uint64_t mark = Mark();
    Bytes confirmation;
    EXPECT_EQ(UpToConfirmation(kestrin_, confirmation), (std::vector<Bytes>{Save("Alpha", 1), Save("Beta", 2)}));
    EXPECT_FALSE(Reached(mark));
    ASSERT_TRUE(kestrin_.Send(confirmation));
    ASSERT_TRUE(WaitFor([&] { return Reached(mark); }));
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSavesUnconfirmed(); }), 0u);

    // Sent after the confirmation, not confirmed: they go again on the next link, before what waited there.
    Send(Save("Alpha", 3));
    Send(InventorySaveFrame("Gamma", 4));
    ASSERT_EQ(kestrin_.ReadFrame(), Save("Alpha", 3));
    ASSERT_EQ(kestrin_.ReadFrame(), InventorySaveFrame("Gamma", 4));
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([this] { return !OnLoopValue<bool>([] { return KestrinLinkReady(); }); }));
    Send(Save("Beta", 5));
    ConnectStorageAccepted();
    for (const Bytes& expected : {Save("Alpha", 3), InventorySaveFrame("Gamma", 4), Save("Beta", 5)})
        EXPECT_EQ(kestrin_.ReadFrame(), expected);
    EXPECT_TRUE(kestrin_.Quiet()) << "nothing else goes: Alpha's and Beta's first saves were confirmed";
}

TEST_F(KeptSavesTest, AConfirmationLostWithTheLinkIsAskedAgainBehindWhatGoesAgainAndAnAnswerStandsForTheOnesBefore)
{
    ConnectStorageAccepted();
    Send(Save("Alpha", 1));
    const uint64_t first = Mark();
    Bytes lost;
    EXPECT_EQ(UpToConfirmation(kestrin_, lost), std::vector<Bytes>{Save("Alpha", 1)});
    Reconnect();
    Bytes asked;
    EXPECT_EQ(UpToConfirmation(kestrin_, asked), std::vector<Bytes>{Save("Alpha", 1)});
    EXPECT_NE(asked, lost) << "asked anew";
    // The answer to the lost one is none of this link's.
    ASSERT_TRUE(kestrin_.Send(lost));
    EXPECT_TRUE(WaitLogged("was dropped: none was asked on this link"));
    EXPECT_FALSE(Reached(first));

    // Two asked one after the other: the answer to the second confirms the first too.
    Send(Save("Beta", 2));
    const uint64_t second = Mark();
    Send(Save("Gamma", 3));
    const uint64_t third = Mark();
    Bytes secondAsked;
    Bytes thirdAsked;
    EXPECT_EQ(UpToConfirmation(kestrin_, secondAsked), std::vector<Bytes>{Save("Beta", 2)});
    EXPECT_EQ(UpToConfirmation(kestrin_, thirdAsked), std::vector<Bytes>{Save("Gamma", 3)});
    ASSERT_TRUE(kestrin_.Send(thirdAsked));
    ASSERT_TRUE(WaitFor([&] { return Reached(third); }));
    EXPECT_TRUE(Reached(first));
    EXPECT_TRUE(Reached(second));
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSavesUnconfirmed(); }), 0u);
}

// What waits while the link is away is every save in its order, less those a newer save of their records stands
// for: the newer one takes the older one's place where that one is the latest save of exactly its records, else it
// goes behind everything, and the saves it leaves without a record of their own go. Once what waits is stored, every
// record holds its last save.
TEST_F(KeptSavesTest, ANewerSaveOfTheSameRecordsStandsForTheOlderOneAndNoRecordIsStoredOlderThanItsLastSave)
{
    const Bytes a1 = Save("Alpha", 1);
    const Bytes a2 = Save("Alpha", 2);
    const Bytes a3 = Save("Alpha", 3);
    const Bytes b1 = Save("Beta", 1);
    const Bytes b2 = Save("Beta", 2);
    const Bytes pair = PairSaveFrame("Alpha", 4, "Beta", 4);
    const Bytes inventory5 = InventorySaveFrame("Alpha", 5);
    const Bytes inventory6 = InventorySaveFrame("Alpha", 6);
    struct Case
    {
        const char* what;
        std::vector<Bytes> saves;
        std::vector<Bytes> sent;
    };
    const Case cases[] = {
        {"a character's newer save takes his older one's place", {a1, b1, a2}, {a2, b1}},
        {"a joint save stands for both older saves", {a1, b1, pair}, {pair}},
        {"a save after a joint save goes behind it, which stays for the other", {pair, a2}, {pair, a2}},
        {"the joint save goes once the other's newer save comes too", {pair, a2, b2}, {a2, b2}},
        {"a newer save behind the joint one takes the place of the one there", {pair, a2, a3}, {pair, a3}},
        {"an inventory save leaves the character save before it, which stores the rest", {a1, inventory5},
         {a1, inventory5}},
        {"a character save stands for both", {a1, inventory5, a2}, {a2}},
        {"an inventory save behind a character save goes behind it", {inventory5, a1, inventory6}, {a1, inventory6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OnLoop([&] {
            KestrinSaveQueueClear();
            for (const Bytes& save : c.saves)
                ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), ""));
        });
        EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); }), c.sent.size());
        ConnectStorageAccepted();
        for (const Bytes& expected : c.sent)
            EXPECT_EQ(kestrin_.ReadFrame(), expected);
        EXPECT_TRUE(kestrin_.Quiet(200));
        kestrin_.Drop();
        ASSERT_TRUE(WaitFor([this] { return !OnLoopValue<bool>([] { return wsKestrinLink.IsUp(); }); }));
    }
}

TEST_F(KeptSavesTest, EveryFewHundredSavesTheQueueAsksForAConfirmationItself)
{
    ConnectStorageAccepted();
    OnLoop([] {
        for (size_t n = 0; n < kSaveQueueMarkEvery; ++n)
        {
            const Bytes save = Save(("c" + std::to_string(n)).c_str(), static_cast<uint8_t>(n));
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
    // The extended link is down: Alpha's points and kill list wait, and his newer points take the place of the
    // older ones.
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
        EXPECT_EQ(UpToConfirmation(quorin_, asked), (std::vector<Bytes>{latestPoints, kills}));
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

// A resend after a long outage goes at the pace the storage service stores it: at most 40,000 saves go unconfirmed,
// fewer than a receive queue of the service holds, and the rest wait until a confirmation comes back.
TEST_F(KeptSavesTest, AtMostFortyThousandSavesGoUnconfirmedAndTheRestWaitForTheServiceToStoreThem)
{
    constexpr size_t kMore = 1000;
    // Play-time saves of as many accounts (C1 1C 79 04: 8 the account).
    const auto playTime = [](size_t n) {
        Bytes f(28, 0);
        f[0] = 0xC1;
        f[1] = 28;
        f[2] = 0x79;
        f[3] = 0x04;
        const std::string account = "a" + std::to_string(n);
        std::memcpy(&f[8], account.data(), account.size());
        return f;
    };
    OnLoop([&] {
        for (size_t n = 0; n < kSaveQueueMaxUnconfirmed + kMore; ++n)
        {
            const Bytes save = playTime(n);
            ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), ""));
        }
    });
    ConnectStorageAccepted();
    size_t saves = 0;
    Bytes last;
    while (auto frame = kestrin_.ReadFrame(500))
    {
        if (IsConfirmation(*frame))
        {
            last = *frame;
            continue;
        }
        ASSERT_EQ(*frame, playTime(saves++));
    }
    EXPECT_EQ(saves, kSaveQueueMaxUnconfirmed);
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); }), kMore);
    EXPECT_TRUE(Logged("waiting saves sent, 1000 still waiting"));
    // The service stored them and answers: the rest go.
    ASSERT_FALSE(last.empty());
    ASSERT_TRUE(kestrin_.Send(last));
    for (size_t n = 0; n < kMore;)
    {
        const auto frame = kestrin_.ReadFrame();
        ASSERT_TRUE(frame.has_value()) << n << " of the rest came";
        if (IsConfirmation(*frame))
            continue;
        ASSERT_EQ(*frame, playTime(kSaveQueueMaxUnconfirmed + n++));
    }
}

// The play-time save (C1 1C 79 04) is kept as the other saves: it waits while the link is away, a newer one of the
// account takes its place, and it goes again when the link drops before the service confirmed it. It sets the
// account's time and grade, so that a second storing changes nothing.
TEST_F(KeptSavesTest, ThePlayTimeSaveWaitsForTheLinkANewerOneTakesItsPlaceAndItGoesAgainUntilConfirmed)
{
    g_PlayTimeEvent.SetSettings({1, 14, 10, 3600});
    OnLoop([] {
        ASSERT_EQ(gObjAdd(40 + kFirstUser, "10.0.0.9", kFirstUser), kFirstUser);
        OBJECT_DATA& o = gObj[kFirstUser];
        std::strcpy(o.AccountID, "alpha");
        o.PlayTimeLoaded = 1;
        o.PlayTimeGrade = 2;
        o.PlayTime = 700;
        g_PlayTimeEvent.GDReqSavePlayTime(kFirstUser);
        o.PlayTime = 1400;
        g_PlayTimeEvent.GDReqSavePlayTime(kFirstUser);
    });
    EXPECT_EQ(OnLoopValue<size_t>([] { return KestrinSaveQueueFrames(); }), 1u);
    // 4 the slot; 8 the account (11); 20 the time; 24 the grade.
    Bytes expected = {0xC1, 28, 0x79, 0x04, kFirstUser, 0, 0, 0, 'a', 'l', 'p', 'h', 'a'};
    expected.resize(20, 0);
    for (uint8_t b : {0x78, 0x05, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00})
        expected.push_back(b);
    ConnectStorageAccepted();
    EXPECT_EQ(kestrin_.ReadFrame(), expected);
    Reconnect();
    EXPECT_EQ(kestrin_.ReadFrame(), expected) << "not confirmed: it goes again";
    EXPECT_TRUE(kestrin_.Quiet(200));
    g_PlayTimeEvent.SetSettings({});
}

TEST(SavesConfirmedMoment, FreesTheAccountsThenLetsTheMovesGoThenTellsTheLeavers)
{
    using Listener = void (*)();
    const Listener order[] = {LogOutHoldSavesConfirmed, MapServerMovesSavesConfirmed, CloseAnswersSavesConfirmed};
    ASSERT_EQ(gMomentSavesConfirmed.count, std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(gMomentSavesConfirmed.callbacks[i], order[i]) << "listener " << i;
}
