// A leave's log-out reaches the login service only once the storage service answered the confirmation that follows
// the saves sent before it; a log-in of the account here follows the log-out; the storage link's loss keeps the
// account held and sends the saves and the confirmation again, the login link's loss or a move's arrival drops what
// is held.
#include "link_fixture.h"

#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/pellam_requests.h"

#include <cstring>

using namespace links_test;

namespace
{
Bytes Save(uint8_t marker)
{
    return CharacterSaveFrame(marker == 0xB2 ? "Beta" : "Alpha", marker);
}

bool IsLogOutOf(const std::optional<Bytes>& frame, const char* account)
{
    return frame && frame->size() == 28 && (*frame)[2] == 0x05 &&
           std::memcmp(&(*frame)[3], account, std::strlen(account)) == 0;
}

PellamLoginMsg::GJAccountRequest LogInRequest(uint16_t index)
{
    PellamLoginMsg::GJAccountRequest request{};
    request.h.set(PellamLoginMsg::kAccountRequest, sizeof(request));
    std::memcpy(reinterpret_cast<uint8_t*>(&request) + 3, "scrambled", 9);
    std::memcpy(reinterpret_cast<uint8_t*>(&request) + sizeof(request) - 2, &index, 2);
    return request;
}
} // namespace

class LogOutHoldTest : public LinksFixture
{
protected:
    void SetUp() override
    {
        LinksFixture::SetUp();
        ConnectLogin();
        ASSERT_TRUE(pellam_.Send(LoginAnswer(1)));
        ASSERT_TRUE(WaitFor([] { return PellamLinkReady(); }));
        OnLoop([] {
            for (int index : {kFirstUser, kFirstUser + 1})
            {
                ASSERT_EQ(gObjAdd(40 + index, "10.0.0.9", index), index);
                std::strcpy(gObj[index].AccountID, index == kFirstUser ? "alpha" : "beta");
                std::strcpy(gObj[index].Name, index == kFirstUser ? "Alpha" : "Beta");
            }
        });
    }
    void TearDown() override
    {
        OnLoop([] { ClearHeldLogOuts(); });
        LinksFixture::TearDown();
    }
    // Alpha's last save, then his leave.
    void AlphaLeaves()
    {
        OnLoop([] {
            const Bytes save = Save(0xA1);
            ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), "Alpha"));
            GJUserCloseSend(&gObj[kFirstUser]);
        });
    }
    // What the storage service reads up to the next confirmation, which it answers; the frames before it.
    std::vector<Bytes> ConfirmAfter()
    {
        Bytes confirmation;
        std::vector<Bytes> before = UpToConfirmation(kestrin_, confirmation);
        EXPECT_TRUE(!confirmation.empty() && kestrin_.Send(confirmation));
        return before;
    }
    size_t Held()
    {
        return OnLoopValue<size_t>([] { return HeldLogOuts(); });
    }
};

TEST_F(LogOutHoldTest, TheLogOutGoesOnceTheStorageServiceRanTheSavesBeforeItAndALogInHereFollowsIt)
{
    ConnectStorageAccepted();
    AlphaLeaves();
    const auto alphaAgain = LogInRequest(kFirstUser + 2);
    const auto gamma = LogInRequest(kFirstUser + 1);
    OnLoop([&] {
        AccountRequestSend(alphaAgain, "ALPHA"); // the login service compares accounts without regard to case
        AccountRequestSend(gamma, "gamma");
    });
    EXPECT_EQ(pellam_.ReadFrame(), BytesOf(gamma)) << "another account's log-in goes at once";
    EXPECT_TRUE(pellam_.Quiet()) << "alpha's log-out and log-in wait for the storage service";
    EXPECT_EQ(Held(), 1u);

    EXPECT_EQ(ConfirmAfter(), std::vector<Bytes>{Save(0xA1)});
    EXPECT_TRUE(IsLogOutOf(pellam_.ReadFrame(), "alpha"));
    EXPECT_EQ(pellam_.ReadFrame(), BytesOf(alphaAgain));
    EXPECT_EQ(Held(), 0u);

    // An answer to nothing this link was asked changes nothing.
    Bytes stray(20, 0x51);
    stray[0] = 0xC1;
    stray[1] = 20;
    stray[2] = 0x0D;
    ASSERT_TRUE(kestrin_.Send(stray));
    EXPECT_TRUE(WaitLogged(
        "[KestrinSaveQueue] a confirmation of saves (1364283729) was dropped: none was asked on this link"));
    EXPECT_TRUE(pellam_.Quiet());
}

TEST_F(LogOutHoldTest, WhileTheStorageLinkIsDownTheAccountStaysHeldAndEachNewConnectionIsAskedAgain)
{
    AlphaLeaves();
    EXPECT_TRUE(Logged("[LogOut] (alpha) stays logged in until the storage link is back and its saves are confirmed"));
    EXPECT_TRUE(pellam_.Quiet());

    // The link comes: the waiting save first, then the confirmation; the link goes before it is answered.
    ConnectStorageAccepted();
    auto frame = kestrin_.ReadFrame();
    EXPECT_EQ(frame, Save(0xA1));
    frame = kestrin_.ReadFrame();
    ASSERT_TRUE(frame && IsConfirmation(*frame));
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([] { return !KestrinLinkReady(); }));
    EXPECT_TRUE(pellam_.Quiet());
    EXPECT_EQ(Held(), 1u);

    // The next connection takes the save again, since the last one may have lost it, and is asked again; its answer
    // lets the log-out go.
    ConnectStorageAccepted();
    EXPECT_EQ(ConfirmAfter(), std::vector<Bytes>{Save(0xA1)});
    EXPECT_TRUE(IsLogOutOf(pellam_.ReadFrame(), "alpha"));
}

TEST_F(LogOutHoldTest, AConfirmationThatCannotGoNowWaitsForTheNextLinkAndNeverLetsTheLogOutGoByItself)
{
    // The link comes back and goes again before the service took anything: nothing is let go meanwhile.
    AlphaLeaves();
    ConnectStorage();
    kestrin_.Drop();
    ASSERT_TRUE(WaitFor([] { return !wsKestrinLink.IsUp(); }));
    EXPECT_TRUE(pellam_.Quiet());
    EXPECT_EQ(Held(), 1u);
    // Another leave while it is down waits too, behind the first.
    OnLoop([] {
        const Bytes save = Save(0xB2);
        ASSERT_TRUE(KestrinSaveSend(save.data(), static_cast<int>(save.size()), "Beta"));
        GJUserCloseSend(&gObj[kFirstUser + 1]);
    });
    EXPECT_EQ(Held(), 2u);

    // The next link takes both saves and one confirmation behind them; its answer lets both log-outs go, in their
    // order.
    ConnectStorageAccepted();
    EXPECT_EQ(ConfirmAfter(), (std::vector<Bytes>{Save(0xA1), Save(0xB2)}));
    EXPECT_TRUE(IsLogOutOf(pellam_.ReadFrame(), "alpha"));
    EXPECT_TRUE(IsLogOutOf(pellam_.ReadFrame(), "beta"));
    EXPECT_EQ(Held(), 0u);
}

TEST_F(LogOutHoldTest, TheLoginLinksLossOrAMovesArrivalDropsTheHeldLogOut)
{
    ConnectStorageAccepted();
    AlphaLeaves();
    OnLoop([] { GJUserCloseSend(&gObj[kFirstUser + 1]); });
    EXPECT_EQ(Held(), 2u);
    // Alpha arrives here again by a move: the login service holds him here, and his old log-out would log him out.
    OnLoop([] { LogOutHoldAccountStays("Alpha", "the account arrived here by a move"); });
    EXPECT_TRUE(Logged("[LogOut] the held log-out of (alpha) goes unsent: the account arrived here by a move"));
    EXPECT_EQ(Held(), 1u);

    // The login service frees this server's accounts with its link: beta's log-out goes with it.
    pellam_.Drop();
    ASSERT_TRUE(WaitFor([] { return !PellamLinkReady(); }));
    EXPECT_TRUE(WaitLogged("[LogOut] 1 held log-out(s) dropped"));
    EXPECT_EQ(Held(), 0u);
    // The answers that come still confirm the saves, and send nothing to the login service.
    ConfirmAfter();
    ConfirmAfter();
    EXPECT_TRUE(WaitFor([this] { return OnLoopValue<size_t>([] { return KestrinSavesUnconfirmed(); }) == 0; }));
    EXPECT_TRUE(pellam_.Quiet());
}
