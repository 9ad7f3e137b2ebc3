// The devil square tournament's teams and arena users: the day types, registration and its refusals, the
// qualified pairs in either order, entry only into the own party's team, leaving before the start, the standings
// from the storage service and its party-check answer.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/links/dsf_answers.h"
#include "world/social/party.h"

#include <cstring>

namespace
{
class DevilSquareFinalTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        gParty.ClearForTest();
        Switch(EVENT_SWITCH_DEVIL_SQUARE_FINAL, 1);
        g_DevilSquareFinal = CDevilSquareFinal();
        g_DevilSquareFinal.LoadSettings(Write("TormentedSquare.xml", R"(<TormentedSquare Enable="1" MinLevel="50">
            <TournamentCycleDay EliminationOne="3" EliminationTwo="26" SemiFinalOne="17" Final="26" /></TormentedSquare>)"));
    }
    void TearDown() override
    {
        g_DevilSquareFinal = CDevilSquareFinal();
        gParty.ClearForTest();
        ScheduledEventTest::TearDown();
    }
    // Two users in party 0 (first the leader).
    void Pair()
    {
        User(kFirstUser, "Ayla", 79, 10, 10).Level = 60;
        User(kFirstUser + 1, "Bren", 79, 11, 10).Level = 70;
        gParty.SetMembersForTest(0, {kFirstUser, kFirstUser + 1, -1, -1, -1});
        gObj[kFirstUser].PartyNumber = gObj[kFirstUser + 1].PartyNumber = 0;
    }
    static DSF_QUALIFIED_PAIR PairOf(const char* a, uint16_t sa, const char* b, uint16_t sb)
    {
        DSF_QUALIFIED_PAIR p;
        std::strcpy(p.Name1, a);
        std::strcpy(p.Name2, b);
        p.Server1 = sa;
        p.Server2 = sb;
        p.Rank = 1;
        return p;
    }
};

TEST_F(DevilSquareFinalTest, AFinalDayListedAsAQualifyingDayIsAFinalDay)
{
    const std::pair<int, int> cases[] = {{26, 3}, {17, 2}, {3, 1}, {5, 0}};
    for (const auto& [day, type] : cases)
    {
        SetClock(platform::MakeLocalTime(2026, 12, day, 12, 0, 0));
        EXPECT_EQ(g_DevilSquareFinal.GetTournamentDayType(), type) << day;
    }
}

TEST_F(DevilSquareFinalTest, RegistrationRefusesInItsOrderAndFillsBothMembers)
{
    Pair();
    CDevilSquareFinal& d = g_DevilSquareFinal;
    EXPECT_EQ(d.RegisterTeam(0, 1, -1, kFirstUser), 255);
    EXPECT_EQ(d.RegisterTeam(10, 1, 0, kFirstUser), 253);
    EXPECT_EQ(d.RegisterTeam(2, 1, 0, kFirstUser), 0);
    EXPECT_EQ(d.RegisterTeam(2, 1, 0, kFirstUser), 252);
    const DSF_PARTY_TEAM& t = d.Teams[2];
    EXPECT_STREQ(t.Name[0], "Ayla");
    EXPECT_STREQ(t.Name[1], "Bren");
    EXPECT_EQ(t.Level[1], 70);
    EXPECT_EQ(d.FindTeamOfParty(0), 2);
    EXPECT_EQ(d.FindFreeTeam(), 0);
    EXPECT_TRUE(d.IsUserInTeam(kFirstUser + 1));
    d.RemoveTeamByUser(kFirstUser + 1);
    EXPECT_FALSE(d.IsUserInTeam(kFirstUser));
    EXPECT_EQ(d.Teams[2].PartyNumber, -1);
}

TEST_F(DevilSquareFinalTest, AQualifiedPairIsFoundInEitherOrderWithItsServerCodes)
{
    CDevilSquareFinal& d = g_DevilSquareFinal;
    d.League[7] = PairOf("Ayla", 3, "Bren", 4);
    EXPECT_TRUE(d.IsLeagueQualifiedPair("Ayla", "Bren", 3, 4));
    EXPECT_TRUE(d.IsLeagueQualifiedPair("Bren", "Ayla", 4, 3));
    EXPECT_FALSE(d.IsLeagueQualifiedPair("Bren", "Ayla", 3, 4));
    EXPECT_FALSE(d.IsSemiFinalQualifiedPair("Ayla", "Bren", 3, 4));

    // The storage service's standings replace the list; an entry of rank 0 stays empty.
    std::vector<uint8_t> entries(80, 0);
    const DSF_QUALIFIED_PAIR first = PairOf("Cato", 1, "Dara", 2);
    std::memcpy(entries.data(), &first, sizeof(first));
    d.FillStandings(2, 2, entries.data());
    EXPECT_FALSE(d.IsLeagueQualifiedPair("Ayla", "Bren", 3, 4));
    EXPECT_TRUE(d.IsLeagueQualifiedPair("Dara", "Cato", 2, 1));
    EXPECT_EQ(d.League[1].Rank, 0);
}

TEST_F(DevilSquareFinalTest, EntryTakesOnlyTheOwnPartysTeamAndABothLeftTeamIsFreed)
{
    Pair();
    CDevilSquareFinal& d = g_DevilSquareFinal;
    ASSERT_EQ(d.RegisterTeam(1, 1, 0, kFirstUser), 0);
    EXPECT_EQ(d.Enter_DSF(kFirstUser, 0), 0); // team 0 holds no party of his
    EXPECT_TRUE(Logged("[DSF][Enter_DSF][Ayla][][Ayla][0] Enter Fail, class : 0"));
    ASSERT_EQ(d.Enter_DSF(kFirstUser, 1), 1);
    ASSERT_EQ(d.Enter_DSF(kFirstUser + 1, 1), 1);
    EXPECT_EQ(d.UserCnt, 2);
    EXPECT_EQ(gObj[kFirstUser + 1].TournamentIndex, 1);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xDB), (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xDB, 0x04, 0}}));
    EXPECT_EQ(d.Enter_DSF(kFirstUser, 1), 0);
    EXPECT_TRUE(Logged("[DSF][Enter_DSF] Enter Error: DSFIndex Fail 0"));

    d.TeamUserCount[1] = 2;
    EXPECT_EQ(d.Leave_DSF(kFirstUser), 1);
    EXPECT_EQ(d.Teams[1].PartyNumber, 0);
    EXPECT_EQ(d.Leave_DSF(kFirstUser + 1), 1);
    EXPECT_EQ(d.Teams[1].PartyNumber, -1);
    EXPECT_EQ(d.UserCnt, 0);
    EXPECT_EQ(d.Leave_DSF(kFirstUser), 0);

    d.Enable = 0;
    EXPECT_EQ(d.Enter_DSF(kFirstUser, 1), 0);
    EXPECT_TRUE(Logged("[DSF] Enter Error: DSF is not active"));
}

TEST_F(DevilSquareFinalTest, ThePartyCheckAnswerRefusesByDayTypeOrGoesOnToTheEntry)
{
    struct Case
    {
        int day;
        uint8_t result;
        std::vector<std::vector<uint8_t>> answers;
    };
    const auto answer = [](uint8_t code) {
        std::vector<uint8_t> f = {0xC1, 0x11, 0xDB, 0x01, code, 'A', 'y', 'l', 'a'};
        f.resize(17, 0);
        return f;
    };
    const Case cases[] = {
        {3, 3, {answer(22)}}, {17, 3, {answer(23)}}, {17, 1, {answer(18)}}, {26, 1, {answer(19)}},
        {3, 1, {}},           {17, 2, {}},           {3, 5, {answer(21)}},  {3, 9, {}},
        {3, 0, {answer(8)}}, // let on: the doors are closed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.result));
        SetClock(platform::MakeLocalTime(2026, 12, c.day, 12, 0, 0));
        ClearSent();
        User(kFirstUser, "Ayla", 79, 10, 10);
        uint8_t frame[12] = {0xC1, 12, 0xFD, 0x00};
        const int32_t index = kFirstUser;
        std::memcpy(frame + 4, &index, 4);
        frame[9] = c.result;
        DG_DSF_CanPartyEnter(frame, sizeof(frame));
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xDB), c.answers);
    }
}
} // namespace
