// The duel manager: waiting requests, the four channels, scores, watchers and the 500 ms tick.
#include "support/temp_dir.h"
#include "tests/world/store_reset.h"
#include "tests/world/protocol/protocol_fixture.h"
#include "world/base/language_system.h"
#include "world/handlers/client/protocol_core.h"
#include "world/objects/warp_rules.h"
#include "world/social/new_pvp.h"

namespace
{
constexpr int kUsers = 14;

class NewPvpTest : public ProtocolFixture
{
protected:
    void SetUp() override
    {
        ProtocolFixture::SetUp();
        // more users than the small table holds: four channels and a full gallery
        gObjFreeTable();
        gConfigread.PlayerCount = kUsers;
        gConfigread.TotalObjectCount = kFirstUser + kUsers;
        gObjAllocateTable();
        gMoveCommand.LoadMoveReq(dir_.Write("MoveReq.xml", R"(<WarpSettings>
  <Warp Index="42" ServerName="Arena" ClientName="Arena" MinLevel="1" MaxLevel="400" ReqMoney="2000" GateNumber="303" />
</WarpSettings>)").c_str());
        for (int i = 0; i < kUsers; ++i)
        {
            const int index = User(i);
            Connect(index);
            OBJECT_DATA& o = gObj[index];
            o.Connected = PLAYER_PLAYING;
            o.Level = 100;
            o.Money = 5000;
            o.MapNumber = 0;
            o.MaxLife = 100;
            o.Life = 100;
            std::snprintf(o.Name, sizeof(o.Name), "Duel%d", i);
        }
        pvp_ = std::make_unique<CNewPVP>();
    }
    void TearDown() override
    {
        pvp_.reset();
        gMoveCommand.LoadMoveReq(dir_.File("none.xml").c_str());
        ProtocolFixture::TearDown();
    }
    static int User(int n) { return kFirstUser + n; }
    OBJECT_DATA& U(int n) { return gObj[User(n)]; }
    // A running duel of users a and b, both placed in the arena.
    int Duel(int a, int b)
    {
        EXPECT_EQ(pvp_->RequestDuel(&U(a), &U(b)), 0);
        EXPECT_EQ(pvp_->AcceptDuel(&U(a), &U(b)), 0);
        U(a).MapNumber = U(b).MapNumber = 64;
        for (int n = 0; n < DUEL_CHANNEL_MAX; ++n)
            if (pvp_->Channel(n).First == User(a))
                return n;
        return -1;
    }

    TempDir dir_;
    std::unique_ptr<CNewPVP> pvp_;
};

TEST_F(NewPvpTest, UnansweredRequestDisappearsWithoutAMessage)
{
    ASSERT_EQ(pvp_->RequestDuel(&U(0), &U(1)), 0);
    const std::vector<Bytes> asked = SentTo(User(1), 0xAA, 0x02);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 16u);
    EXPECT_EQ(asked[0][5], static_cast<uint8_t>(User(0)));
    EXPECT_EQ(pvp_->RequestDuel(&U(2), &U(1)), ENEWPVP::E_TARGET_DUELREQUESTED);
    Advance(10001);
    pvp_->Tick();
    EXPECT_EQ(U(0).DuelRequestTarget, -1);
    EXPECT_EQ(U(1).DuelRequestedBy, -1);
    EXPECT_TRUE(SentTo(User(0), 0xAA, 0x01).empty());
    EXPECT_EQ(pvp_->AcceptDuel(&U(0), &U(1)), ENEWPVP::E_NOT_REQUESTED_USER);
}

TEST_F(NewPvpTest, ArenaFee)
{
    U(1).Money = 1999;
    EXPECT_EQ(pvp_->RequestDuel(&U(0), &U(1)), ENEWPVP::E_NOT_ENOUGH_MONEY);
    U(1).MapNumber = 63;
    ASSERT_EQ(pvp_->RequestDuel(&U(0), &U(1)), 0);
    ASSERT_EQ(pvp_->AcceptDuel(&U(0), &U(1)), 0);
    EXPECT_EQ(U(0).Money, 3000);
    EXPECT_EQ(U(1).Money, 1999) << "no fee on map 63";
    EXPECT_EQ(U(0).DuelPartner, User(1));
    EXPECT_EQ(SentTo(User(1), 0xAA, 0x01).back()[4], 0);
    EXPECT_TRUE(Logged("Duel Started"));
}

TEST_F(NewPvpTest, AllChannelsInUseConsumeTheRequest)
{
    for (int pair = 0; pair < DUEL_CHANNEL_MAX; ++pair)
        ASSERT_GE(Duel(2 * pair, 2 * pair + 1), 0);
    ASSERT_EQ(pvp_->RequestDuel(&U(8), &U(9)), 0);
    EXPECT_EQ(pvp_->AcceptDuel(&U(8), &U(9)), ENEWPVP::E_NO_FREE_CHANNEL);
    Advance(500);
    pvp_->Tick();
    EXPECT_EQ(pvp_->AcceptDuel(&U(8), &U(9)), ENEWPVP::E_NOT_EXIST_USER) << "answered and removed";
}

TEST_F(NewPvpTest, NineKillsBreakTheTenthWins)
{
    const int n = Duel(0, 1);
    ASSERT_GE(n, 0);
    Advance(6000);
    pvp_->Tick();
    ASSERT_EQ(pvp_->Channel(n).nStatus, DC_FIGHT);
    for (int kill = 1; kill <= 9; ++kill)
    {
        pvp_->AddDuelScore(&U(0));
        pvp_->CheckDuelWin(&U(0), &U(1));
        ASSERT_EQ(pvp_->Channel(n).nStatus, DC_BREAK) << kill;
        Advance(5000);
        pvp_->Tick();
        ASSERT_EQ(pvp_->Channel(n).nStatus, DC_FIGHT) << kill;
    }
    pvp_->AddDuelScore(&U(0));
    pvp_->CheckDuelWin(&U(0), &U(1));
    EXPECT_EQ(pvp_->Channel(n).nStatus, DC_RESERVEDEND);
    const std::vector<Bytes> result = SentTo(User(1), 0xAA, 0x0C);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&result[0][4])), "Duel0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&result[0][14])), "Duel1");
    EXPECT_EQ(U(0).WinDuels, 1);
    EXPECT_EQ(U(1).LoseDuels, 1);
    EXPECT_TRUE(Logged("Win Duel, Loser"));
}

TEST_F(NewPvpTest, EleventhWatcherIsRefused)
{
    const int n = Duel(0, 1);
    for (int w = 2; w < 12; ++w)
        ASSERT_EQ(pvp_->JoinChannel(n, &U(w)), 0) << w;
    EXPECT_EQ(pvp_->WatcherCount(n), 10);
    EXPECT_EQ(pvp_->JoinChannel(n, &U(12)), ENEWPVP::E_OBSERVER_MAX);
    EXPECT_EQ(pvp_->JoinChannel(n, &U(2)), ENEWPVP::E_OBSERVER_MAX);
    EXPECT_EQ(pvp_->JoinChannel(n + 1, &U(12)), ENEWPVP::E_INVALID_STATUS);
    EXPECT_EQ(pvp_->JoinChannel(9, &U(12)), ENEWPVP::E_INVALID_CHANNELID);
    const std::vector<Bytes> list = SentTo(User(11), 0xAA, 0x0B);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0][4], 10);
    EXPECT_EQ(pvp_->LeaveChannel(n, &U(2)), 0);
    EXPECT_EQ(pvp_->LeaveChannel(n, &U(2)), ENEWPVP::E_NOT_EXIST_USER);
}

TEST_F(NewPvpTest, DuellistLeavingTheArenaEndsTheDuel)
{
    const int n = Duel(0, 1);
    ASSERT_EQ(pvp_->JoinChannel(n, &U(2)), 0);
    Advance(6000);
    pvp_->Tick();
    ASSERT_EQ(pvp_->Channel(n).nStatus, DC_FIGHT);
    U(1).MapNumber = 0;
    Advance(500);
    pvp_->Tick();
    EXPECT_EQ(pvp_->Channel(n).nStatus, DC_RESERVEDEND);
    Advance(10000);
    pvp_->Tick();
    EXPECT_EQ(pvp_->Channel(n).nStatus, DC_IDLE);
    EXPECT_EQ(U(0).DuelPartner, -1);
    EXPECT_EQ(U(1).DuelPartner, -1);
    EXPECT_EQ(pvp_->WatcherCount(n), 0);
    EXPECT_EQ(SentTo(User(0), 0xAA, 0x03).size(), 1u);
}

TEST_F(NewPvpTest, GoneDuellistStillEndsTheDuel)
{
    const int n = Duel(0, 1);
    U(1).Connected = PLAYER_LOGGED;
    U(0).DuelPartner = U(1).DuelPartner = -1; // the pair reset of a closing user
    Advance(500);
    pvp_->Tick();
    EXPECT_EQ(pvp_->Channel(n).nStatus, DC_READY) << "the arena is asked once the countdown is over";
    Advance(5500);
    pvp_->Tick();
    EXPECT_EQ(pvp_->Channel(n).nStatus, DC_RESERVEDEND);
}

TEST_F(NewPvpTest, StatusByName)
{
    const int n = Duel(0, 1);
    EXPECT_EQ(pvp_->FindChannelByName("Duel1"), DC_READY);
    EXPECT_EQ(pvp_->FindChannelByName("Duel5"), -1);
    EXPECT_EQ(pvp_->LeaveDuel(User(5)), ENEWPVP::E_INVALID_CHANNELID);
    EXPECT_EQ(pvp_->LeaveDuel(User(0)), 0);
    EXPECT_EQ(pvp_->Channel(n).nStatus, DC_RESERVEDEND);
}
} // namespace

namespace
{
TEST_F(NewPvpTest, NobodyPaysWhenOneCannot)
{
    ASSERT_EQ(pvp_->RequestDuel(&U(0), &U(1)), 0);
    U(1).Money = 100;
    EXPECT_EQ(pvp_->AcceptDuel(&U(0), &U(1)), ENEWPVP::E_NOT_ENOUGH_MONEY);
    EXPECT_EQ(U(0).Money, 5000) << "the requester keeps his fee";
    EXPECT_EQ(U(0).DuelPartner, -1);
}
} // namespace

namespace
{
// A duel asked and accepted through the client frames: the countdown and the break between kills ask whether
// both duellists stand in the arena only once their seconds are over, so a duellist whose move into the arena
// lands during the wait keeps the duel; one still away when the wait ends ends it.
TEST_F(NewPvpTest, TheArenaIsAskedOnlyOnceTheCountdownOrTheBreakIsOver)
{
    const struct
    {
        const char* name;
        bool afterKill;    // the wait is the break after a kill, else the countdown of the start
        int arrivesAt;     // when the second duellist stands in the arena again (ms into the wait), -1 never
        uint8_t afterWait; // the channel's state once the wait is over
    } cases[] = {
        {"the second duellist lands during the countdown", false, 3000, DC_FIGHT},
        {"the second duellist never lands", false, -1, DC_RESERVEDEND},
        {"the victim is back in the arena before the break ends", true, 3000, DC_FIGHT},
        {"the victim stays away through the break", true, -1, DC_RESERVEDEND},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        RebuildStores(g_NewPVP);
        for (int i : {0, 1})
            U(i).m_Option = 3; // both take duel requests
        const uint8_t request[16] = {0xC1, 0x10, 0xAA, 0x01, 0, static_cast<uint8_t>(User(1)), 'D', 'u', 'e', 'l', '1'};
        ProtocolCore(0xAA, request, sizeof(request), User(0), 0);
        const uint8_t accept[7] = {0xC1, 0x07, 0xAA, 0x02, 1, 0, static_cast<uint8_t>(User(0))};
        ProtocolCore(0xAA, accept, sizeof(accept), User(1), 0);
        ASSERT_EQ(g_NewPVP.FindChannelByName("Duel0"), DC_READY);
        const uint8_t watch[5] = {0xC1, 0x05, 0xAA, 0x07, 0};
        ProtocolCore(0xAA, watch, sizeof(watch), User(2), 0);
        ASSERT_EQ(g_NewPVP.WatcherCount(0), 1);
        U(0).MapNumber = 64; // the first duellist's move into the arena landed
        if (c.afterKill)
        {
            U(1).MapNumber = 64;
            Advance(6000);
            g_NewPVP.Tick();
            ASSERT_EQ(g_NewPVP.Channel(0).nStatus, DC_FIGHT);
            g_NewPVP.AddDuelScore(&U(0));
            g_NewPVP.CheckDuelWin(&U(0), &U(1));
            ASSERT_EQ(g_NewPVP.Channel(0).nStatus, DC_BREAK);
            U(1).MapNumber = 0; // the victim is away from the arena
        }
        const int wait = c.afterKill ? 5000 : 6000;
        sent_.clear();
        for (int ms = 500; ms < wait; ms += 500)
        {
            Advance(500);
            if (ms == c.arrivesAt)
                U(1).MapNumber = 64;
            g_NewPVP.Tick();
            ASSERT_EQ(g_NewPVP.Channel(0).nStatus, c.afterKill ? DC_BREAK : DC_READY) << ms << " ms";
        }
        const Bytes life = {0xC1, 0x0C, 0xAA, 0x05, 0, static_cast<uint8_t>(User(0)), 0, static_cast<uint8_t>(User(1)),
                            100, 100, 0, 0};
        EXPECT_EQ(SentTo(User(2), 0xAA, 0x05), std::vector<Bytes>(wait / 500 - 1, life)) << "the life every tick";
        sent_.clear();
        Advance(500);
        g_NewPVP.Tick();
        EXPECT_EQ(g_NewPVP.Channel(0).nStatus, c.afterWait);
        if (c.afterWait == DC_FIGHT)
        {
            EXPECT_EQ(SentTo(User(2), 0xAA, 0x0D), std::vector<Bytes>{Bytes({0xC1, 0x05, 0xAA, 0x0D, 0})});
        }
        else
        {
            EXPECT_TRUE(SentTo(User(2), 0xAA, 0x0D).empty());
            for (int duellist : {0, 1})
            {
                const std::vector<Bytes> notices = SentTo(User(duellist), 0x0D);
                ASSERT_FALSE(notices.empty()) << duellist;
                EXPECT_STREQ(reinterpret_cast<const char*>(notices.back().data() + 13), gLanguage.GetText(324))
                    << "the leave notice to duellist " << duellist;
            }
        }
        TearDown();
    }
    RebuildStores(g_NewPVP);
    SetUp();
}
} // namespace
