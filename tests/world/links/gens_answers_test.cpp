// The gens answers of the extended storage service and the gens and duel requests of the client.
#include "support/temp_dir.h"
#include "tests/world/protocol/client_messages_fixture.h"
#include "world/handlers/links/gens_answers.h"
#include "world/handlers/client/duel_gens_requests.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"

namespace
{
class GensAnswersTest : public ClientMessagesTest
{
protected:
    static constexpr int U = kFirstUser;
    static constexpr int T = kFirstUser + 1;

    void SetUp() override
    {
        ClientMessagesTest::SetUp();
        gConfigread.NonPK = 0;
        g_GensSystem.LoadData(gensDir_.Write("GensSystem.xml", R"(<GensSystem InitialContributePoint="15">
  <RankingSettings>
    <Gens Class="1" RewardItemCat="14" RewardItemIndex="13" RewardItemCount="70" />
  </RankingSettings>
  <BattleZoneSettings><MapList><Map Number="0" Enable="1" /></MapList></BattleZoneSettings>
</GensSystem>)"));
        Player(U, "Aldric").Level = 60;
        Player(T, "Corvin").Level = 60;
    }
    void TearDown() override
    {
        g_GensSystem.LoadData(gensDir_.Write("Empty.xml", R"(<GensSystem DamageReduction="100" />)"));
        ClientMessagesTest::TearDown();
    }
    USER_DATA& Data(int index) { return *gObj[index].lpUserData; }
    static Bytes InfoAnswer(int index, uint8_t influence, int32_t notRegistered)
    {
        Bytes f(28, 0);
        f[0] = 0xC1;
        f[1] = 28;
        f[2] = 0xF8;
        f[3] = 0x02;
        f[4] = influence;
        f[6] = static_cast<uint8_t>(index >> 8);
        f[8] = static_cast<uint8_t>(index);
        f[12] = 40; // contribution
        std::memcpy(&f[16], &notRegistered, 4);
        f[20] = 3; // class
        f[24] = 9; // ranking
        return f;
    }

    // The kill-list answer for the user: "Brann" in the second entry.
    static Bytes AbuseAnswer(int index)
    {
        Bytes f(176, 0);
        f[0] = 0xC1;
        f[1] = 176;
        f[2] = 0xF8;
        f[3] = 0x0A;
        std::memcpy(&f[15 + 11], "Brann", 5);
        f[133] = static_cast<uint8_t>(index);
        return f;
    }

    TempDir gensDir_;
};

TEST_F(GensAnswersTest, RecordWithABadInfluenceLogsAndStillSendsTheInfo)
{
    gObj[U].MapNumber = 1;
    const Bytes f = InfoAnswer(U, 3, 0);
    QuorinAnsGensInfo(f.data(), static_cast<int>(f.size()));
    EXPECT_TRUE(Logged("[GensSystem] Error [Aldric][Aldric] GensInfluence [3]"));
    EXPECT_TRUE(Logged("[GensSystem] Get DB GensInfo [Aldric][Aldric] GensName []"));
    EXPECT_EQ(SentTo(U, 0xF8, 0x07).size(), 1u);
}

TEST_F(GensAnswersTest, MemberRecordIsTakenOver)
{
    gObj[U].MapNumber = 1;
    const Bytes f = InfoAnswer(U, 2, 0);
    QuorinAnsGensInfo(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(Data(U).GensInfluence, 2);
    EXPECT_EQ(Data(U).GensRegistered, 1);
    EXPECT_EQ(Data(U).ContributePoint, 40);
    const std::vector<Bytes> info = SentTo(U, 0xF8, 0x07);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0], (Bytes{0xC1, 0x18, 0xF8, 0x07, 2, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 40, 0, 0, 0, 0xCC, 0x01,
                              0, 0}));
}

TEST_F(GensAnswersTest, UserWithoutFactionLeavesTheBattleZone)
{
    gObj[U].X = 20;
    gObj[U].Y = 30;
    const Bytes f = InfoAnswer(U, 0, 1);
    QuorinAnsGensInfo(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gObj[U].MapNumber, 0);
    EXPECT_EQ(gObj[U].X, 140);
    EXPECT_EQ(gObj[U].Y, 125);
    EXPECT_EQ(SentTo(U, 0x1C).size(), 1u) << "the teleport";
    EXPECT_FALSE(SentTo(U, 0x0D).empty()) << "text 423";
}

TEST_F(GensAnswersTest, LeaveClearsTheKillListAbuseRecordAddsToIt)
{
    USER_DATA& d = Data(U);
    d.GensInfluence = 1;
    d.GensRegistered = 1;
    std::strcpy(d.KillListName[0], "Old");
    d.KillListCount[0] = 2;
    d.KillListNext = 9;
    Bytes abuse = AbuseAnswer(U);
    abuse[136 + 4] = 4;
    QuorinAnsGensAbusingInfo(abuse.data(), static_cast<int>(abuse.size()));
    EXPECT_STREQ(d.KillListName[0], "Old") << "empty entries stay";
    EXPECT_STREQ(d.KillListName[1], "Brann");
    EXPECT_EQ(d.KillListCount[1], 4);
    EXPECT_EQ(d.KillListNext, 0) << "wraps instead of running past the list";

    const Bytes leave = {0xC1, 0x07, 0xF8, 0x06, 0, 0, static_cast<uint8_t>(U)};
    QuorinAnsGensLeave(leave.data(), static_cast<int>(leave.size()));
    EXPECT_EQ(d.GensInfluence, 0);
    EXPECT_STREQ(d.KillListName[1], "");
    EXPECT_EQ(SentTo(U, 0xF8, 0x04).back(), (Bytes{0xC3, 0x05, 0xF8, 0x04, 0}));
    EXPECT_TRUE(Logged("[GensSystem] [Aldric][Aldric] Gens Request - Leave [Davozor]"));
}

TEST_F(GensAnswersTest, AKillListTheStorageCouldNotReadIsNotTakenAndNotSaved)
{
    USER_DATA& d = Data(U);
    std::strcpy(d.KillListName[0], "Old");
    Bytes abuse = AbuseAnswer(U);
    abuse[125] = 1; // could not be read
    QuorinAnsGensAbusingInfo(abuse.data(), static_cast<int>(abuse.size()));
    EXPECT_STREQ(d.KillListName[1], "") << "nothing taken from it";
    EXPECT_EQ(d.GensKillListLoaded, 0) << "so the list is never saved over the stored one";
    EXPECT_TRUE(Logged("[GensSystem] [Aldric][Aldric] kill list could not be read by the storage service: not loaded"));

    abuse[125] = 0;
    QuorinAnsGensAbusingInfo(abuse.data(), static_cast<int>(abuse.size()));
    EXPECT_STREQ(d.KillListName[1], "Brann");
    EXPECT_EQ(d.GensKillListLoaded, 1);
}

TEST_F(GensAnswersTest, JoinAnswerAndRewardWithoutRoom)
{
    const Bytes join = {0xC1, 0x08, 0xF8, 0x04, 0, 2, 0, static_cast<uint8_t>(U)};
    QuorinAnsGensJoin(join.data(), static_cast<int>(join.size()));
    EXPECT_EQ(Data(U).GensInfluence, 2);
    EXPECT_EQ(Data(U).ContributePoint, 15);
    EXPECT_EQ(SentTo(U, 0xF8, 0x02).back(), (Bytes{0xC3, 0x06, 0xF8, 0x02, 0, 2}));
    EXPECT_TRUE(Logged("Gens Request - Join [Vorova]"));

    Bytes reward(20, 0);
    reward[0] = 0xC1;
    reward[1] = 20;
    reward[2] = 0xF8;
    reward[3] = 0x0D;
    reward[12] = 1;
    reward[17] = static_cast<uint8_t>(U);
    QuorinAnsGensReward(reward.data(), static_cast<int>(reward.size()));
    EXPECT_EQ(SentTo(U, 0xF8, 0x0A).back(), (Bytes{0xC1, 0x05, 0xF8, 0x0A, 3})) << "70 items find no room";
}

TEST_F(GensAnswersTest, AnswerForAGoneUserIsDropped)
{
    const Bytes join = {0xC1, 0x08, 0xF8, 0x04, 0, 1, 0, 0x7F};
    QuorinAnsGensJoin(join.data(), static_cast<int>(join.size()));
    EXPECT_TRUE(Logged("error-L2 : Index gens_answers"));
}

TEST_F(GensAnswersTest, JoinRefusalsTheLastFailingTestWins)
{
    struct Case
    {
        int level;
        bool guildMaster, party;
        uint8_t result;
    };
    GUILD_DATA guild{};
    const Case cases[] = {{40, false, false, 3}, {40, true, false, 5}, {40, true, true, 6}, {60, false, true, 6}};
    for (const Case& c : cases)
    {
        gObj[U].Level = static_cast<int16_t>(c.level);
        Data(U).GuildNumber = c.guildMaster ? 7 : 0;
        Data(U).GuildStatus = c.guildMaster ? 128 : -1;
        Data(U).lpGuild = c.guildMaster ? &guild : nullptr;
        gObj[U].PartyNumber = c.party ? 1 : -1;
        const Bytes f = {0xC1, 0x05, 0xF8, 0x01, 1};
        CGGensJoinRecv(f.data(), static_cast<int>(f.size()), U);
        ASSERT_FALSE(SentTo(U, 0xF8, 0x02).empty());
        EXPECT_EQ(SentTo(U, 0xF8, 0x02).back(), (Bytes{0xC3, 0x06, 0xF8, 0x02, c.result, 1})) << c.level;
    }
    Data(U).lpGuild = nullptr;
    gObj[U].PartyNumber = -1;
}

TEST_F(GensAnswersTest, LeaveNeedsTheOwnFactionNpc)
{
    Data(U).GensInfluence = 1;
    CGGensLeaveRecv(nullptr, 4, U);
    EXPECT_EQ(SentTo(U, 0xF8, 0x04).back(), (Bytes{0xC3, 0x05, 0xF8, 0x04, 3}));
    gObj[1].Class = 544;
    gObj[U].TargetNpcNumber = 1;
    CGGensLeaveRecv(nullptr, 4, U);
    EXPECT_EQ(SentTo(U, 0xF8, 0x04).back()[4], 3) << "the other faction's NPC";
    gObj[1].Class = 543;
    Data(U).PartyMatchingRegistered = 1;
    CGGensLeaveRecv(nullptr, 4, U);
    EXPECT_EQ(SentTo(U, 0xF8, 0x04).back()[4], 4);
    Data(U).PartyMatchingRegistered = 0;
}

TEST_F(GensAnswersTest, DuelRequestNamingAnotherPlayerIsRefused)
{
    gObj[T].m_Option = 3;
    Bytes f = {0xC1, 0x10, 0xAA, 0x01, 0, static_cast<uint8_t>(T)};
    const std::string wrong = "Someone";
    f.insert(f.end(), wrong.begin(), wrong.end());
    f.resize(16, 0);
    EXPECT_EQ(CGDuelRequestRecv(f.data(), static_cast<int>(f.size()), U), 1);
    EXPECT_FALSE(SentTo(U, 0x0D).empty()) << "text 85";
    EXPECT_EQ(gObj[T].DuelRequestedBy, -1);
}

TEST_F(GensAnswersTest, OnlyTheAskedUserAnswersADuel)
{
    constexpr int O = kFirstUser + 2;
    Player(O, "Edda");
    gObj[U].DuelRequestTarget = T;
    const Bytes no = {0xC1, 0x07, 0xAA, 0x02, 0, 0, static_cast<uint8_t>(U)};
    CGDuelAnswerRecv(no.data(), static_cast<int>(no.size()), O);
    EXPECT_EQ(gObj[U].DuelRequestTarget, T) << "a stranger's refusal changes nothing";
    EXPECT_TRUE(SentTo(O, 0xAA, 0x01).empty());
    CGDuelAnswerRecv(no.data(), static_cast<int>(no.size()), T);
    EXPECT_EQ(gObj[U].DuelRequestTarget, -1);
    EXPECT_EQ(SentTo(T, 0xAA, 0x01).back()[4], 15);
}
} // namespace
