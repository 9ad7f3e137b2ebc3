// Links that lose their service: the storage link comes back with the retry and logs in again without
// opening the client port a second time, players stay; the login link's loss disconnects the players and
// its return lets them in again; the extended storage link's loss is announced.
#include "link_fixture.h"

#include "common/map_server_table.h"
#include "support/temp_dir.h"
#include "world/base/client_engine.h"
#include "world/app/vyr_timer.h"
#include "world/economy/play_time_event.h"
#include "world/data/user_data.h"

#include <algorithm>
#include <cstring>

using namespace links_test;

namespace
{
// A user slot in play, as far as the object table goes.
int PlayingUser(int index, const char* account, const char* name)
{
    EXPECT_EQ(gObjAdd(40 + index, "10.0.0.9", index), index);
    std::strcpy(gObj[index].AccountID, account);
    std::strcpy(gObj[index].Name, name);
    gObj[index].Connected = PLAYER_PLAYING;
    return index;
}
} // namespace

class LinkReconnectTest : public LinksFixture
{
protected:
    // All three links up and accepted; the client port opened once.
    void BringUp()
    {
        ASSERT_TRUE(OnLoopValue<bool>([] { return ConnectServices(); }));
        for (FakeService* service : {&pellam_, &kestrin_, &quorin_})
        {
            ASSERT_TRUE(service->Accept());
            ASSERT_TRUE(service->ReadFrame().has_value());
        }
        ASSERT_TRUE(pellam_.Send(LoginAnswer(1)));
        ASSERT_TRUE(quorin_.Send(LoginAnswer(1)));
        ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
        ASSERT_TRUE(WaitFor([] { return ClientPortOpen.load() == 1 && KestrinLinkReady() && QuorinLinkReady(); }));
        ASSERT_EQ(AuthenticatedServiceCount, 2);
        ASSERT_EQ(engineStarts_, 1);
        ASSERT_EQ(Count("Valdor create PORT [ 55991 ]"), 1u);
    }
};

TEST_F(LinkReconnectTest, TheStorageLinkReconnectsAndLogsInAgainWithoutASecondClientPort)
{
    BringUp();
    const int user = PlayingUser(kFirstUser, "alpha", "Alpha");

    kestrin_.Drop();
    ASSERT_TRUE(WaitLogged("Valdor closed because Kestrin is closed."));
    EXPECT_FALSE(KestrinLinkReady());
    EXPECT_EQ(gObj[user].Connected, PLAYER_PLAYING) << "players stay while the storage link is down";

    // Timer 1007: only the lost link connects again, and its log-in goes out first.
    OnLoop([] { ReconnectServiceLinks(); });
    ASSERT_TRUE(kestrin_.Accept());
    const auto login = kestrin_.ReadFrame();
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->size(), 94u);
    EXPECT_EQ((*login)[2], 0x00);
    EXPECT_FALSE(KestrinLinkReady()) << "not ready before the service accepted this connection";
    EXPECT_TRUE(pellam_.Quiet()) << "the login link was up: no second registration";

    ASSERT_TRUE(kestrin_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return KestrinLinkReady(); }));
    EXPECT_TRUE(WaitFor([] { return AuthenticatedServiceCount == 3; }));
    OnLoop([] {}); // the rest of the answer's handling is done by then
    EXPECT_EQ(engineStarts_, 1);
    EXPECT_EQ(Count("Valdor create PORT"), 1u);
}

TEST_F(LinkReconnectTest, TheLoginLinkLossDisconnectsThePlayersUntilTheServiceAcceptsAgain)
{
    BringUp();
    PlayingUser(kFirstUser + 1, "beta", "Beta");

    pellam_.Drop();
    ASSERT_TRUE(WaitLogged("Valdor closed because Authentication server is closed."));
    // The line comes first; the disconnect of everyone follows it on the window thread.
    EXPECT_TRUE(WaitFor([] { return gServerClosing.load() == 1; })) << "no new connections while no account can log in";
    EXPECT_TRUE(WaitFor([] { return !PellamLinkReady(); }));

    OnLoop([] { ReconnectServiceLinks(); });
    ASSERT_TRUE(pellam_.Accept());
    const auto registration = pellam_.ReadFrame();
    ASSERT_TRUE(registration.has_value());
    EXPECT_EQ(registration->size(), 94u);
    EXPECT_EQ(gServerClosing.load(), 1);

    ASSERT_TRUE(pellam_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return PellamLinkReady(); }));
    // The answer's handling goes on on the window thread after the link counts as ready.
    EXPECT_TRUE(WaitFor([] { return gServerClosing.load() == 0; })) << "the server takes players again";
    EXPECT_TRUE(WaitFor([] { return AuthenticatedServiceCount == 3; }));
    EXPECT_EQ(engineStarts_, 1);
}

TEST_F(LinkReconnectTest, AServerClosingForShutdownStaysClosingWhenTheLoginServiceReturns)
{
    BringUp();
    OnLoop([] { gObjDisconnectAllUsers(); }); // the operator's disconnect before a shutdown
    pellam_.Drop();
    ASSERT_TRUE(WaitLogged("Valdor closed because Authentication server is closed."));
    OnLoop([] { ReconnectServiceLinks(); });
    ASSERT_TRUE(pellam_.Accept());
    ASSERT_TRUE(pellam_.ReadFrame().has_value());
    ASSERT_TRUE(pellam_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return PellamLinkReady(); }));
    EXPECT_EQ(gServerClosing.load(), 1);
}

TEST_F(LinkReconnectTest, TheExtendedStorageLinkLossIsAnnouncedAndRetried)
{
    BringUp();
    // Two players in play: one waits in party matching without a party, the other is not matching.
    // A third one is already closing: the loss passes him by.
    std::mutex sentLock;
    std::vector<std::vector<uint8_t>> toMatching;
    std::vector<int> friendDownNotices;
    OnLoop([&] {
        for (int index : {kFirstUser, kFirstUser + 1, kFirstUser + 2})
        {
            OBJECT_DATA& o = gObj[index];
            o.Type = OBJ_USER;
            o.Connected = PLAYER_PLAYING;
            o.PartyNumber = -1;
            o.FriendListState = 0;
        }
        gObj[kFirstUser + 2].CloseCount = 3;
        USER_DATA& matching = *gObj[kFirstUser].lpUserData;
        matching.PartyMatchingRegistered = 1;
        matching.PartyMatchingLeader = 1;
        matching.PartyMatchingNumber = 12;
        matching.PartyMatchingCount = 3;
        matching.GuildMatchingState = 2;
        SetClientPacketObserverForTest([&](int index, const uint8_t* frame, int length) {
            std::lock_guard<std::mutex> guard(sentLock);
            if (index == kFirstUser && length == 4)
                toMatching.emplace_back(frame, frame + length);
            if (length == 14 && frame[2] == 0xC4 && frame[13] == 0xFC)
                friendDownNotices.push_back(index);
        });
    });
    quorin_.Drop();
    ASSERT_TRUE(WaitLogged("Error-L1 : Fennick Down (State Send Ok)", 2));
    EXPECT_TRUE(Logged("Valdor closed because Kestrin is closed."));
    EXPECT_FALSE(QuorinLinkReady());
    EXPECT_TRUE(KestrinLinkReady());
    OnLoop([&] {
        SetClientPacketObserverForTest({});
        const USER_DATA& matching = *gObj[kFirstUser].lpUserData;
        EXPECT_EQ(matching.PartyMatchingRegistered, 0);
        EXPECT_EQ(matching.PartyMatchingLeader, 0);
        EXPECT_EQ(matching.PartyMatchingNumber, -1);
        EXPECT_EQ(matching.PartyMatchingCount, 0);
        EXPECT_EQ(matching.GuildMatchingState, 0);
        EXPECT_EQ(gObj[kFirstUser].FriendListState, 1);
        EXPECT_EQ(gObj[kFirstUser + 1].FriendListState, 1);
        EXPECT_EQ(gObj[kFirstUser + 2].FriendListState, 0) << "a closing user keeps his state";
        std::lock_guard<std::mutex> guard(sentLock);
        EXPECT_EQ(toMatching, (std::vector<std::vector<uint8_t>>{{0xC1, 0x04, 0x43, 0x01}}))
            << "the matching ended for the one without a party";
        EXPECT_EQ(friendDownNotices, (std::vector<int>{kFirstUser, kFirstUser + 1}));
    });

    OnLoop([] { ReconnectServiceLinks(); });
    ASSERT_TRUE(quorin_.Accept());
    ASSERT_TRUE(quorin_.ReadFrame().has_value());
    ASSERT_TRUE(quorin_.Send(LoginAnswer(1)));
    ASSERT_TRUE(WaitFor([] { return QuorinLinkReady(); }));
    EXPECT_EQ(AuthenticatedServiceCount, 2) << "the extended storage log-in counts for nothing";
    OnLoop([] {
        EXPECT_EQ(gObj[kFirstUser].FriendListState, 0) << "the friend list may be asked for again";
        EXPECT_EQ(gObj[kFirstUser + 1].FriendListState, 0);
    });
}

TEST_F(LinksFixture, ARefusedStorageLogInOpensNoClientPort)
{
    ConnectStorage();
    ASSERT_TRUE(kestrin_.Send(LoginAnswer(0)));
    ASSERT_TRUE(WaitLogged("Authentication error from authentication server"));
    EXPECT_FALSE(KestrinLinkReady());
    EXPECT_EQ(AuthenticatedServiceCount, 0);
    EXPECT_EQ(engineStarts_, 0);
}

TEST_F(LinkReconnectTest, TimersAskForTheGroupCountAndTheGuildRecords)
{
    BringUp();
    TempDir dir;
    // Timer 1000 each second: the server count of this server's group, -1 without a map-server entry.
    g_MapServerManager.LoadData(dir.Write("None.xml", "<MapServer><ServerList /></MapServer>").c_str());
    gVyrTimer.QueueACallback(1000);
    EXPECT_EQ(kestrin_.ReadFrame(), (Bytes{0xC1, 0x06, 0xC3, 0x00, 0xFF, 0xFF}));
    g_MapServerManager.LoadData(dir.Write("Own.xml", R"(<MapServer><ServerList>
        <Server Code="7" Group="5" Initiation="1" IP="127.0.0.1" Port="55991" /></ServerList></MapServer>)")
                                    .c_str());
    gVyrTimer.QueueACallback(1000);
    EXPECT_EQ(kestrin_.ReadFrame(), (Bytes{0xC1, 0x06, 0xC3, 0x00, 0x05, 0x00}));
    g_MapServerManager.LoadData(dir.Write("None.xml", "<MapServer><ServerList /></MapServer>").c_str());
    // Timer 1008 once after the start: the guild records of the extended storage service.
    gVyrTimer.QueueACallback(1008);
    EXPECT_EQ(quorin_.ReadFrame(), (Bytes{0xC1, 0x03, 0x40}));
}

// The second's pass ends with the play time: a save or reward it makes goes to the storage service after the
// obelisk-war requests of that same pass.
TEST_F(LinkReconnectTest, TheSecondsPassSavesThePlayTimeAfterItsStorageRequests)
{
    BringUp();
    const int user = PlayingUser(kFirstUser, "alpha", "Alpha");
    const PLAY_TIME_EVENT_SETTINGS saved = g_PlayTimeEvent.Settings();
    g_PlayTimeEvent.SetSettings({1, 14, 10, 3600});
    gObeliskWarRequestMarks = {};
    // The stored play time comes in one second past the first reward (14 x 3600 s).
    Bytes stored(25, 0);
    stored[0] = 0xC1, stored[1] = 25, stored[2] = 0x79, stored[3] = 0x03;
    const int32_t index = user;
    std::memcpy(stored.data() + 4, &index, 4);
    std::memcpy(stored.data() + 8, "alpha", 5);
    const uint32_t playTime = 14 * 3600 + 1;
    std::memcpy(stored.data() + 20, &playTime, 4);
    ASSERT_TRUE(kestrin_.Send(stored));
    ASSERT_TRUE(WaitLogged("[PlayTimeEvent] PlayTime Load alpha"));
    gVyrTimer.QueueACallback(1002);
    std::vector<Bytes> heads;
    for (auto frame = kestrin_.ReadFrame(); frame.has_value(); frame = kestrin_.ReadFrame(500))
    {
        heads.push_back(Bytes(frame->begin() + 2, frame->begin() + 4));
        if (heads.back() == Bytes{0x79, 0x04})
            break;
    }
    const auto at = [&](const Bytes& head) { return std::find(heads.begin(), heads.end(), head) - heads.begin(); };
    ASSERT_LT(at({0x79, 0x04}), static_cast<long>(heads.size())) << "the play time saved";
    EXPECT_LT(at({0xF8, 0x39}), at({0x79, 0x04}));
    EXPECT_LT(at({0xF8, 0x3F}), at({0x79, 0x04}));
    g_PlayTimeEvent.SetSettings(saved);
}
