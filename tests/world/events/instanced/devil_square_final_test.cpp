// The devil square tournament's teams and arena users: the day types, registration and its refusals, the
// qualified pairs in either order, entry only into the own party's team, leaving before the start, the standings
// from the storage service and its party-check answer; the timed match on a set clock, the ranking and save of
// the best teams, the reward items.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/handlers/links/dsf_answers.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/client/party.h"

#include <map>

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

// The match's timer pass, as the battlefield world's event timer calls it.
struct MatchTimer
{
    void Run() { g_DevilSquareFinal.OnTimer(); }
};

class DevilSquareFinalMatchTest : public DevilSquareFinalTest
{
protected:
    void SetUp() override
    {
        DevilSquareFinalTest::SetUp();
        LoadMonsters(MonsterRow(16, "Ghoul") + MonsterRow(17, "Imp") + MonsterRow(18, "Brute"));
        monsters_ = (R"(<MonsterRoundSettings>
              <Round Number="1"><Monster MonsterIndex="16" MonsterCount="3" MonsterType="1" PointCount="1" /></Round>
            </MonsterRoundSettings>
            <MonsterSpawnSettings>
              <Spawn Index="0" MapNumber="102" PosX="10" PosY="10" Dir="1" Type="1" />
              <Spawn Index="1" MapNumber="9" PosX="11" PosY="10" Dir="1" Type="1" />
              <Spawn Index="2" MapNumber="102" PosX="12" PosY="10" Dir="1" Type="0" />
              <Spawn Index="3" MapNumber="102" PosX="13" PosY="10" Dir="1" Type="2" />
              <Spawn Index="4" MapNumber="102" PosX="14" PosY="10" Dir="1" Type="1" />
              <Spawn Index="5" MapNumber="102" PosX="15" PosY="10" Dir="1" Type="1" />
            </MonsterSpawnSettings>
            <EventMonsterSettings>
              <Round Number="15"><Monster MonsterIndex="17" MonsterCount="1" MonsterType="0" PointCount="30" /></Round>
            </EventMonsterSettings>)");
    }
    // Day 3 qualifying, 17 semi-final, 26 final; one match a day at 20:00.
    void Settings(const std::string& times, const std::string& limits = R"(MinTeamsToStart="2" MinUserToStart="4")")
    {
        g_DevilSquareFinal.LoadSettings(Write("TormentedSquare.xml", R"(<TormentedSquare Enable="1" )" + limits + R"(>
            <Time )" + times + R"( />
            <TournamentCycleDay EliminationOne="3" SemiFinalOne="17" Final="26" />
            <RewardDayRange From="27" To="30" />
            <EventSchedule><Start Hour="20" Minute="0" StageType="1" /><Start Hour="20" Minute="0" StageType="2" />
              <Start Hour="20" Minute="0" StageType="3" /><Start Hour="21" Minute="30" StageType="1" /></EventSchedule>
            <EventMonsterAppearanceRate><Round Number="15" SpawnRate="100" /></EventMonsterAppearanceRate>
            <RoundExtraPointReward><Round Number="1" PointCount="2" /><Round Number="15" PointCount="5" />
            </RoundExtraPointReward></TormentedSquare>)"));
        // The settings file resets the monster tables: the monster file is read after it, as at start-up.
        Monsters(monsters_);
    }
    void Monsters(const std::string& sections)
    {
        g_DevilSquareFinal.LoadMonsterList(Write("TormentedSquare_Monsters.xml",
                                                 "<TormentedSquare>" + sections + "</TormentedSquare>"));
    }
    // Two teams of two in the arena: Ayla and Bren (party 0, team 0), Cato and Dara (party 1, team 1).
    void TwoTeamsEnter()
    {
        Pair();
        User(kFirstUser + 2, "Cato", 79, 12, 10).Level = 80;
        User(kFirstUser + 3, "Dara", 79, 13, 10).Level = 90;
        gParty.SetMembersForTest(1, {kFirstUser + 2, kFirstUser + 3, -1, -1, -1});
        gObj[kFirstUser + 2].PartyNumber = gObj[kFirstUser + 3].PartyNumber = 1;
        CDevilSquareFinal& d = g_DevilSquareFinal;
        ASSERT_EQ(d.RegisterTeam(0, static_cast<uint8_t>(d.GetTournamentDayType()), 0, kFirstUser), 0);
        ASSERT_EQ(d.RegisterTeam(1, static_cast<uint8_t>(d.GetTournamentDayType()), 1, kFirstUser + 2), 0);
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_EQ(d.Enter_DSF(kFirstUser + i, static_cast<uint8_t>(i / 2)), 1);
            gObj[kFirstUser + i].MapNumber = DSF_ARENA_MAP;
        }
    }
    // The state values of C1 DB 04 that reached the user.
    std::vector<int> StatesTo(int index)
    {
        std::vector<int> states;
        for (const auto& f : FramesTo(index, 0xC1, 0xDB))
            if (f[3] == 0x04)
                states.push_back(f[4]);
        return states;
    }
    std::vector<std::vector<uint8_t>> SubFramesTo(int index, uint8_t sub)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : FramesTo(index, 0xC1, 0xDB))
            if (f[3] == sub)
                out.push_back(f);
        return out;
    }
    // Runs the timer second by second until the state is reached (at most the limit): the seconds it took.
    int SecondsUntil(uint8_t state, int limit)
    {
        MatchTimer timer;
        for (int s = 1; s <= limit; ++s)
        {
            Seconds(timer, 1);
            if (g_DevilSquareFinal.State == state)
                return s;
        }
        return -1;
    }
    // Runs the timer second by second until the state changes (at most the limit): the seconds it took.
    int SecondsInState(int limit)
    {
        const uint8_t state = g_DevilSquareFinal.State;
        MatchTimer timer;
        for (int s = 1; s <= limit; ++s)
        {
            Seconds(timer, 1);
            if (g_DevilSquareFinal.State != state)
                return s;
        }
        return -1;
    }
    std::string monsters_;
    static std::vector<uint8_t> ResultFrame(std::vector<int32_t> points)
    {
        std::vector<uint8_t> f(84, 0);
        f[0] = 0xC1, f[1] = 84, f[2] = 0xDB, f[3] = 0x06;
        points.resize(DSF_TEAMS, 0);
        std::memcpy(f.data() + 4, points.data(), points.size() * sizeof(int32_t));
        return f;
    }
};

TEST_F(DevilSquareFinalMatchTest, AQualifyingMatchRunsItsCountdownFifteenRoundsWithBreaksAndItsEnd)
{
    SetClock(platform::MakeLocalTime(2026, 12, 3, 19, 58, 59));
    Settings(R"(StartIn="1" WaitingArea="1" Round="1" AfterRound="5" AfterBossRound="9" TownSpawn="1")");
    MatchTimer timer;
    Seconds(timer, 1); // 19:59:00: the row of 20:00 is taken, its doors open a second later
    EXPECT_TRUE(Logged("[DSF] 1 minutes to open"));
    EXPECT_TRUE(Logged("[DSF] 1 minutes to close"));
    EXPECT_EQ(g_DevilSquareFinal.StartTime, 20 * 3600000);
    TwoTeamsEnter();
    ClearSent();

    // The doors are open until 5 s before the start.
    EXPECT_EQ(SecondsUntil(DSF_STATE_READY, 200), 60);
    EXPECT_EQ(LoggedCount("[DSF] Event has been opened."), 1);
    EXPECT_EQ(LoggedCount("[DSF] Event has been closed."), 1);
    EXPECT_EQ(NoticesTo(kFirstUser), (std::vector<std::string>{"Tormented Square is closed."}));
    // The team list: both teams with their level sums.
    const auto lists = FramesTo(kFirstUser, 0xC2, 0xDB);
    ASSERT_EQ(lists.size(), 1u);
    std::vector<uint8_t> list(16 + 64, 0);
    list[0] = 0xC2, list[2] = 80, list[3] = 0xDB, list[4] = 0x07, list[8] = 2;
    list[16 + 28] = 130;                // Ayla 60 + Bren 70
    list[48] = 1, list[48 + 28] = 170;  // team 1: Cato 80 + Dara 90
    EXPECT_EQ(lists[0], list);
    EXPECT_EQ(g_DevilSquareFinal.TeamUserCount[0], 2);

    // Round 1 after the waiting area, with its monsters; every round ends in a break but the fifteenth.
    std::map<int, int> breakSeconds;
    EXPECT_EQ(SecondsUntil(DSF_STATE_PLAYING, 70), 60);
    EXPECT_EQ(g_DevilSquareFinal.RoundNumber, 1);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x92).size(), 20u); // the countdown of the last 20 s
    int placed = 0;
    for (int i = 0; i < kMonsters; ++i)
        placed += gObj[i].Connected > PLAYER_EMPTY && gObj[i].MapNumber == DSF_ARENA_MAP ? 1 : 0;
    EXPECT_EQ(placed, 4); // the rows of type 1 and up on map 102: one more than the count, as the files expect
    while (g_DevilSquareFinal.State == DSF_STATE_PLAYING)
    {
        const int round = g_DevilSquareFinal.RoundNumber;
        EXPECT_EQ(SecondsInState(61), 60) << round;
        if (g_DevilSquareFinal.State == DSF_STATE_ROUND_BREAK)
            breakSeconds[round] = SecondsInState(20);
    }
    EXPECT_EQ(g_DevilSquareFinal.State, DSF_STATE_END);
    EXPECT_EQ(g_DevilSquareFinal.RoundNumber, 15);
    EXPECT_EQ(breakSeconds.size(), 14u);
    EXPECT_EQ(breakSeconds[1], 5);
    EXPECT_EQ(breakSeconds[5], 9);
    EXPECT_EQ(breakSeconds[10], 9);
    EXPECT_EQ(breakSeconds[14], 5);
    EXPECT_TRUE(Logged("[DSF] [Round 1 Break] 0 Team, UserCount:2, TeamPoint:4"));

    // Round 1 gave 2 a user, round 15 gives 5 a user: 14 each; 2 s after END the results, then NONE.
    EXPECT_EQ(SecondsUntil(DSF_STATE_NONE, 10), 5);
    EXPECT_EQ(SubFramesTo(kFirstUser + 3, 0x06), (std::vector<std::vector<uint8_t>>{ResultFrame({14, 14})}));
    EXPECT_TRUE(Logged("[DSF][SaveWinnerPartyPoint] 1stTeam:0, 2ndTeam:1, 3rdTeam:-1, 4thTeam:-1"));
    EXPECT_TRUE(Logged("DSF League Result - DSFType:2, Point:14, TeamIndex:0"));
    std::vector<int> states = StatesTo(kFirstUser);
    states.erase(std::unique(states.begin(), states.end()), states.end());
    std::vector<int> expected = {1};
    for (int round = 1; round < 15; ++round)
        expected.insert(expected.end(), {2, 4});
    expected.insert(expected.end(), {2, 3, 5, 0});
    EXPECT_EQ(states, expected);
    EXPECT_EQ(gObj[kFirstUser].TournamentIndex, -1);
    EXPECT_EQ(g_DevilSquareFinal.Teams[0].PartyNumber, -1);
    EXPECT_EQ(g_DevilSquareFinal.StartTime, -1);
}

// The storage service lets the party on while the doors are open; the party check then stops at a member, and the
// requester and that member both read that member's name.
TEST_F(DevilSquareFinalMatchTest, AFailedPartyCheckNamesTheFailingMemberToTheRequesterAndToHim)
{
    SetClock(platform::MakeLocalTime(2026, 12, 3, 19, 58, 59));
    Settings(R"(StartIn="1" WaitingArea="1" Round="1" AfterRound="5" AfterBossRound="9" TownSpawn="1")");
    MatchTimer timer;
    Seconds(timer, 2);
    ASSERT_TRUE(Logged("[DSF] Event has been opened."));
    const auto answer = [](uint8_t code, const char* name) {
        std::vector<uint8_t> f = {0xC1, 0x11, 0xDB, 0x01, code};
        f.insert(f.end(), name, name + std::strlen(name));
        f.resize(17, 0);
        return f;
    };
    struct Case
    {
        const char* what;
        int failing; // the member the check stops at
        void (*make)(OBJECT_DATA&);
        uint8_t result;
    };
    const Case cases[] = {
        {"the second member's window is busy", kFirstUser + 1,
         [](OBJECT_DATA& o) {
             o.m_IfState.use = 1;
             o.m_IfState.type = 1;
         },
         11},
        {"the second member is an outlaw", kFirstUser + 1, [](OBJECT_DATA& o) { o.PkLevel = 4; }, 12},
        {"the requester himself is an outlaw", kFirstUser, [](OBJECT_DATA& o) { o.PkLevel = 4; }, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Pair();
        c.make(gObj[c.failing]);
        ClearSent();
        uint8_t frame[12] = {0xC1, 12, 0xFD, 0x00};
        const int32_t requester = kFirstUser;
        std::memcpy(frame + 4, &requester, 4);
        DG_DSF_CanPartyEnter(frame, sizeof(frame));
        const char* name = gObj[c.failing].Name;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xDB), (std::vector<std::vector<uint8_t>>{answer(c.result, name)}));
        const std::vector<std::vector<uint8_t>> second =
            c.failing == kFirstUser + 1 ? std::vector<std::vector<uint8_t>>{answer(c.result, name)}
                                        : std::vector<std::vector<uint8_t>>{};
        EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0xDB), second);
        EXPECT_EQ(g_DevilSquareFinal.FindTeamOfParty(0), -1) << "no team place taken";
    }
}

TEST_F(DevilSquareFinalMatchTest, AStartWithoutEnoughUsersFailsAndAFinalStillRanksItsTeamsOnce)
{
    struct Case
    {
        int day;
        std::string limits;
        int saves;
    };
    const Case cases[] = {
        {3, R"(MinTeamsToStart="2" MinUserToStart="5")", 0},
        {26, R"(MinTeamsToStart="3" MinUserToStart="1")", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.day);
        g_DevilSquareFinal = CDevilSquareFinal();
        SetClock(platform::MakeLocalTime(2026, 12, c.day, 19, 58, 59));
        Settings(R"(StartIn="1" WaitingArea="1" Round="1" AfterRound="5" AfterBossRound="9" TownSpawn="1")",
                 c.limits);
        MatchTimer timer;
        Seconds(timer, 1);
        TwoTeamsEnter();
        gObj[kFirstUser + 3].MapNumber = 79; // Dara steps out: still in her slot, not in the arena
        ClearSent();
        EXPECT_EQ(SecondsUntil(DSF_STATE_END, 80), 60);
        EXPECT_TRUE(Logged("[DSF][Proc_DSFState_None] StartFail : Not Enough User!"));
        EXPECT_EQ(gObj[kFirstUser].TournamentIndex, -1);
        EXPECT_EQ(SecondsUntil(DSF_STATE_NONE, 10), 5);
        EXPECT_EQ(static_cast<int>(SubFramesTo(kFirstUser + 3, 0x06).size()), 0);
        // Ranked once: the failed start of a final does not make the END state send them again.
        EXPECT_EQ(LoggedCount("[DSF][SaveWinnerPartyPoint] 1stTeam"), 1);
        EXPECT_EQ(LoggedCount("DSF Final Result"), c.saves);
        log_->Clear();
    }
}

TEST_F(DevilSquareFinalMatchTest, ARoundWhoseUsersAllDiedEndsWithTheSecondsLeftAndAShortEndStillSendsResults)
{
    SetClock(platform::MakeLocalTime(2026, 12, 3, 19, 58, 59));
    Settings(R"(StartIn="1" WaitingArea="0" Round="2" AfterRound="2" AfterBossRound="9" TownSpawn="1")",
             R"(MinTeamsToStart="1" MinUserToStart="2")");
    MatchTimer timer;
    Seconds(timer, 1);
    TwoTeamsEnter();
    ASSERT_EQ(SecondsUntil(DSF_STATE_PLAYING, 70), 61);
    Seconds(timer, 30);
    g_DevilSquareFinal.AddTeamKillPoint(kFirstUser + 2, 7);
    for (int i = 0; i < 4; ++i)
        g_DevilSquareFinal.DSFUserDie(&gObj[kFirstUser + i]);
    // A dead user keeps his slot: still counted for messages, no longer in play.
    EXPECT_EQ(SecondsUntil(DSF_STATE_END, 3), 1);
    EXPECT_EQ(g_DevilSquareFinal.SecondsLeft, 89); // of the 120 of the round, 31 s in
    EXPECT_EQ(SecondsUntil(DSF_STATE_NONE, 5), 2);
    EXPECT_EQ(SubFramesTo(kFirstUser, 0x06), (std::vector<std::vector<uint8_t>>{ResultFrame({0, 7})}));
    EXPECT_TRUE(Logged("[DSF][SaveWinnerPartyPoint] 1stTeam:1, 2ndTeam:0"));
}

TEST_F(DevilSquareFinalMatchTest, TheBestTeamsAreSavedByTheDayTypeWithTiesToTheLowerLevels)
{
    struct Case
    {
        int day;
        std::vector<int> points; // of teams 0 (levels 130) and 1 (levels 170)
        std::string first;
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {3, {5, 5}, "1stTeam:0, 2ndTeam:1", {"League Result - DSFType:2, Point:5, TeamIndex:0",
                                             "League Result - DSFType:2, Point:5, TeamIndex:1"}},
        {3, {0, 4}, "1stTeam:1, 2ndTeam:0", {"League Result - DSFType:2, Point:4, TeamIndex:1"}},
        {17, {3, 8}, "1stTeam:1, 2ndTeam:0", {"SemiFinal Result - DSFType:3, Point:8, TeamIndex:1",
                                              "SemiFinal Result - DSFType:3, Point:3, TeamIndex:0"}},
        {26, {9, 8}, "1stTeam:0, 2ndTeam:1", {"Final Result - DSFType:4, Point:9, TeamIndex:0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.day);
        g_DevilSquareFinal = CDevilSquareFinal();
        SetClock(platform::MakeLocalTime(2026, 12, c.day, 12, 0, 0));
        Settings(R"(Round="1")");
        g_DevilSquareFinal.DayType = g_DevilSquareFinal.GetTournamentDayType();
        TwoTeamsEnter();
        for (int t = 0; t < 2; ++t)
        {
            g_DevilSquareFinal.Teams[static_cast<size_t>(t)].TeamIndex = static_cast<uint8_t>(t);
            g_DevilSquareFinal.TeamPoints[static_cast<size_t>(t)] = c.points[static_cast<size_t>(t)];
        }
        log_->Clear();
        g_DevilSquareFinal.SendDSFResult(-1);
        g_DevilSquareFinal.SaveWinnerPartyPoint();
        EXPECT_TRUE(Logged(c.first));
        EXPECT_EQ(LoggedCount("[DSF][GDSaveDSFPartyPoint]"), static_cast<int>(c.saved.size()));
        for (const std::string& line : c.saved)
            EXPECT_TRUE(Logged(line)) << line;
        // The best team's members are recorded as winners on the battlefield world, else get the day's item.
        EXPECT_EQ(LoggedCount("[UBF][DevilSquareFinal][GDReqSetDSFWinnerInformation]"), 0);
    }
}

TEST_F(DevilSquareFinalMatchTest, OnlyTheTournamentsRewardItemsArePickedUpIntoTheWinnerRecord)
{
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    SetClock(platform::MakeLocalTime(2026, 12, 17, 12, 0, 0));
    User(kFirstUser, "Ayla", DSF_ARENA_MAP, 10, 10);
    struct Case
    {
        int code;
        bool taken;
    };
    const Case cases[] = {{ItemCode(14, 258), true}, {ItemCode(14, 260), true}, {ItemCode(14, 261), false},
                          {ItemCode(13, 277), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        ClearSent();
        log_->Clear();
        g_DevilSquareFinal.PickUpRewardItem(kFirstUser, c.code, 20);
        const auto deleted = FramesTo(kFirstUser, 0xC1, 0x28);
        const std::vector<std::vector<uint8_t>> none;
        const std::vector<std::vector<uint8_t>> one = {{0xC1, 0x05, 0x28, 20, 0}};
        EXPECT_EQ(deleted, c.taken ? one : none);
        EXPECT_EQ(Logged("[UBF][DevilSquareFinal][GDReqSetDSFWinnerInformation]ACC:Ayla , NAME :Ayla,Real NAME :, "
                         "DSFType:2, RewardType:0"),
                  c.taken);
    }
    // A stage reward on the battlefield world is a winner record too.
    g_DevilSquareFinal.GiveStageReward(kFirstUser, 3, 1);
    EXPECT_TRUE(Logged("DSFType:3, RewardType:1"));
    gConfigread.ServerType = 0;
    g_DevilSquareFinal.GiveStageReward(kFirstUser, 4, 0);
    EXPECT_TRUE(Logged("[DSF][GiveStageReward][Ayla][Ayla] no reward item for stage 4, kind 0"));
}

TEST_F(DevilSquareFinalMatchTest, TheDayChangeOpensEntriesOnATournamentDayOnly)
{
    struct Case
    {
        int day;
        uint8_t enable;
        const char* line;
    };
    const Case cases[] = {{17, 1, "[DSF] DSF Day Found - enable Event"}, {5, 0, "[DSF] Not a DSF Day - disable Event"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.day);
        SetClock(platform::MakeLocalTime(2026, 12, c.day, 0, 0, 5));
        g_DevilSquareFinal.Enable = static_cast<uint8_t>(1 - c.enable);
        g_DevilSquareFinal.DayChanged();
        EXPECT_EQ(g_DevilSquareFinal.Enable, c.enable);
        EXPECT_TRUE(Logged(c.line));
    }
    // A pass of the timer on a day without a tournament keeps entries shut.
    g_DevilSquareFinal.Enable = 1;
    g_DevilSquareFinal.OnTimer();
    EXPECT_EQ(g_DevilSquareFinal.Enable, 0);
    EXPECT_EQ(g_DevilSquareFinal.DayType, 0);
}

TEST_F(DevilSquareFinalMatchTest, TheScheduleMessageListsTheDaysAndTheStartsByStage)
{
    SetClock(platform::MakeLocalTime(2026, 12, 17, 12, 0, 0));
    Settings(R"(Round="1")");
    User(kFirstUser, "Ayla", DSF_MARKET_MAP, 10, 10);
    g_DevilSquareFinal.SendScheduleInfo(kFirstUser);
    std::vector<uint8_t> f(56, 0);
    f[0] = 0xC1, f[1] = 56, f[2] = 0xDB, f[3] = 0x00;
    const uint8_t days[7] = {3, 0, 0, 0, 17, 0, 26};
    std::memcpy(f.data() + 4, days, 7);
    f[11] = 2;
    std::memset(f.data() + 12, 255, 42);
    f[12] = 20, f[22] = 0, f[13] = 21, f[23] = 30; // stage 1: 20:00 and 21:30
    f[32] = 20, f[42] = 0;                         // stage 2: 20:00
    f[52] = 20, f[53] = 0;                         // stage 3
    f[54] = 27, f[55] = 30;
    EXPECT_EQ(SubFramesTo(kFirstUser, 0x00), (std::vector<std::vector<uint8_t>>{f}));
}
} // namespace
