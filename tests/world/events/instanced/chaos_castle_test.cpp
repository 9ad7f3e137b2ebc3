// Chaos castle on a set clock: the next start, the settings files and their table limits, the castle by level,
// the falling steps, a game that cannot start (the refund), the winner and the kill experience; and the survival
// tournament's weights, days and final window, and its late permission.
#include "tests/world/events/scheduled_event_fixture.h"
#include "tests/world/objects/terrain_fixture.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/data/user_data.h"

#include <memory>

namespace
{
constexpr int kMap = 18;

class ChaosCastleTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_CHAOS_CASTLE, 1);
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[kMap], dir_, kMap));
        cc = std::make_unique<CChaosCastle>();
        cc->LoadEventSettings(Write("ChaosCastle.xml", Settings()));
        cc->LoadMonsterSetBase(Write("ChaosCastle_Monster.xml", "<ChaosCastle><Castle Level=\"0\" /></ChaosCastle>"));
    }
    void TearDown() override
    {
        cc.reset();
        MapC[kMap].CreateItemRing(0);
        ScheduledEventTest::TearDown();
    }
    static std::string Settings()
    {
        return R"(<ChaosCastle Enable="1" MinPlayer="2"><Time StartIn="1" Duration="2" TownSpawn="1" />
            <EventSchedule><Start Hour="20" Minute="0" /></EventSchedule>
            <RewardExpSettings><Castle Level="0" Multiplier="1.5" />
                <Castle Level="7" Multiplier="9" /></RewardExpSettings>
            <EntryLevel><Class Type="0"><Entry Level="0" MinLevel="15" MaxLevel="100" />
                <Entry Level="1" MinLevel="50" /><Entry Level="1" MinLevel="90" MaxLevel="MAX" /></Class>
              <Class Type="8"><Entry Level="0" MinLevel="1" /></Class></EntryLevel></ChaosCastle>)";
    }
    // A user standing in the castle with its slot.
    OBJECT_DATA& Inside(int index, const char* name)
    {
        OBJECT_DATA& u = User(index, name, kMap, 34, 90);
        u.Level = 60;
        const int slot = cc->AddUser(0, index);
        u.ChaosCastleIndex = 0;
        u.ChaosCastleSlot = static_cast<uint8_t>(slot);
        return u;
    }
    std::unique_ptr<CChaosCastle> cc;
};

TEST(ChaosCastleSchedule, TheNextStartIsStrictlyLaterTodayElseTomorrowsFirstBelowHour25)
{
    struct Case
    {
        std::vector<ChaosCastleOpenTime> times;
        int hour, minute;
        bool found;
        int nextHour, nextMinute;
        bool tomorrow;
    };
    const Case cases[] = {
        {{{20, 0}, {22, 30}}, 20, 0, true, 22, 30, false},   // the current minute does not count
        {{{20, 0}, {22, 30}}, 19, 59, true, 20, 0, false},
        {{{20, 0}, {8, 0}}, 23, 0, true, 8, 0, true},         // tomorrow's first
        {{{25, 0}, {24, 61}}, 1, 0, false, 0, 0, false},      // nothing below minute 1500
        {{}, 1, 0, false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        ChaosCastleNextStart next;
        ASSERT_EQ(ChaosCastleFindNextStart(c.times, c.hour, c.minute, next), c.found) << c.hour << ":" << c.minute;
        if (!c.found)
            continue;
        EXPECT_EQ(next.Hour, c.nextHour);
        EXPECT_EQ(next.Minute, c.nextMinute);
        EXPECT_EQ(next.Tomorrow, c.tomorrow);
    }
    EXPECT_EQ(ChaosCastleSecondsTo({8, 0, true}, 23, 0, 30), 9 * 3600 - 30);
}

TEST_F(ChaosCastleTest, TheSettingsKeepTheTablesAndIgnoreRowsOutsideThem)
{
    EXPECT_EQ(cc->StartIn, 1);
    EXPECT_EQ(cc->Castle(0).ExpMultiplier, 1.5f);
    EXPECT_EQ(cc->EntryLevel[0][0].MaxLevel, 100);
    EXPECT_EQ(cc->EntryLevel[0][1].MinLevel, 90); // the castle given twice keeps the last row
    EXPECT_EQ(cc->EntryLevel[0][1].MaxLevel, 820);
    EXPECT_TRUE(Logged("[Chaos Castle] EntryLevel row of class 8 ignored"));

    std::string rows;
    for (int i = 0; i < 101; ++i)
        rows += R"(<Monster Index="162" MapNumber="18" Distance="2" StartX="30" StartY="90" Dir="0" />)";
    cc->LoadMonsterSetBase(Write("Many.xml", "<ChaosCastle><Castle Level=\"0\">" + rows + "</Castle></ChaosCastle>"));
    EXPECT_EQ(cc->SpotCount[0], CHAOS_ARENA_SPOTS);
    EXPECT_TRUE(Logged("[ChaosCastle][LoadMonster] castle 1: the rows after the 100th are ignored"));
    EXPECT_TRUE(Logged("[ChaosCastle][LoadMonster] Monster Count Invalid"));
    EXPECT_EQ(cc->GetMoveDistance(0, 99), 2);
    EXPECT_EQ(cc->GetMoveDistance(0, 100), 0);
}

TEST_F(ChaosCastleTest, TheCastleByLevelTriesTheLowerCastleFirst)
{
    const std::pair<int, int> cases[] = {{14, -1}, {15, 0}, {95, 0}, {101, 1}, {820, 1}, {821, -1}};
    for (const auto& [total, castle] : cases)
    {
        OBJECT_DATA& u = User(kFirstUser, "Lev", 0, 10, 10);
        u.Level = static_cast<int16_t>(std::min(total, 400));
        u.mLevel = static_cast<int16_t>(total - u.Level);
        EXPECT_EQ(cc->GetCastleIndexByUserLevel(kFirstUser, 0), castle) << total;
    }
    EXPECT_EQ(cc->GetCastleIndexByUserLevel(kFirstUser, 8), -1);
}

TEST(ChaosCastleFloor, TheFallingStepFollowsTheObjectsLeft)
{
    const std::pair<int, int> cases[] = {{100, 0}, {41, 0}, {40, 1}, {31, 1}, {30, 2}, {21, 2}, {20, 3}, {0, 3}};
    for (const auto& [total, step] : cases)
        EXPECT_EQ(chaos_arena::FallingStepFor(total), step) << total;
    EXPECT_EQ(chaos_arena::StateOfStep(0), 0);
    EXPECT_EQ(chaos_arena::StateOfStep(3), 10);
    const ChaosArenaLandingTables t = BuildChaosArenaLandingTables();
    EXPECT_EQ(t.Landing[0].x1, 34);
    EXPECT_EQ(t.Landing[0].y2, 91);
    EXPECT_EQ(t.Quadrants[2].x2, 33);
    EXPECT_EQ(t.Quadrants[2].y1, 92);
}

TEST_F(ChaosCastleTest, AGameWithTooFewUsersPaysTheFeeBackWith2500More)
{
    cc->Init();
    ASSERT_EQ(cc->GetCastleState(0), CC_STATE_CLOSED);
    Seconds(*cc, 1);
    ASSERT_EQ(cc->Castle(0).EntryOpen, 1);
    OBJECT_DATA& u = Inside(kFirstUser, "Alone");
    u.Money = 1000;
    Seconds(*cc, 10);
    EXPECT_EQ(cc->GetCastleState(0), CC_STATE_CLOSED);
    EXPECT_EQ(u.Money, 1000 + 25000 + 2500);
    EXPECT_TRUE(Logged("[Chaos Castle] (1) Failed to Start Chaos Castle : Lack of User"));
    EXPECT_EQ(u.ChaosCastleIndex, 255);
}

TEST_F(ChaosCastleTest, TheLastOneStandingWinsAndScoresUserKillsPlusTwiceMonsterKills)
{
    cc->Init();
    Seconds(*cc, 1);
    OBJECT_DATA& a = Inside(kFirstUser, "Ava");
    OBJECT_DATA& b = Inside(kFirstUser + 1, "Bex");
    a.ChaosCastleUserKills = 2;
    a.ChaosCastleMonsterKills = 1;
    b.ChaosCastleUserKills = 3;
    EXPECT_EQ(cc->SearchWinner(0), a.m_Index); // 4 against 3
    b.ChaosCastleUserKills = 0;
    a.ChaosCastleUserKills = a.ChaosCastleMonsterKills = 0;
    EXPECT_EQ(cc->SearchWinner(0), -1); // no kill and not alone
    b.Connected = PLAYER_LOGGED;
    EXPECT_EQ(cc->SearchWinner(0), a.m_Index);
    EXPECT_EQ(cc->CheckPlayEnded(0), 1);
    a.Connected = PLAYER_LOGGED;
    EXPECT_EQ(cc->CheckPlayEnded(0), 2);
}

TEST_F(ChaosCastleTest, KillExperienceGivesOneLevelAtMostAndDropsTheRest)
{
    OBJECT_DATA& u = User(kFirstUser, "Exp", 0, 10, 10);
    u.Level = 10;
    u.Experience = 900;
    u.NextExp = 1000;
    EXPECT_EQ(cc->GiveUserExp(kFirstUser, 0), 0);
    EXPECT_EQ(cc->GiveUserExp(kFirstUser, 50), 50);
    EXPECT_EQ(u.Experience, 950u);
    EXPECT_EQ(cc->GiveUserExp(kFirstUser, 5000), 1000); // above experience + next: capped at the next level's
    EXPECT_EQ(u.Level, 11);
    EXPECT_EQ(u.Experience, 1000u);
    u.NextExp = 0;
    u.Experience = 0;
    ClearSent();
    EXPECT_EQ(cc->GiveUserExp(kFirstUser, 0x12345), 0);
    const auto told = FramesTo(kFirstUser, 0xC3, 0x9C);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (std::vector<uint8_t>{0xC3, 0x0C, 0x9C, 0xFF, 0xFF, 0, 0x01, 0x00, 0x45, 0x23, 0, 0}));
}

// A master-level player's kill experience goes to his master experience (it once went nowhere: the master system
// checks for a level and leaves the adding to its callers).
TEST_F(ChaosCastleTest, KillExperienceOfAMasterLevelPlayerIsAddedToHisMasterExperience)
{
    OBJECT_DATA& u = User(kFirstUser, "Master", 0, 10, 10);
    u.Level = 400;
    u.ChangeUp = 2;
    u.mLevel = 5;
    u.mlExperience = 1000;
    u.mlNextExp = 5000;
    const uint32_t experience = u.Experience;
    EXPECT_EQ(cc->GiveUserExp(kFirstUser, 300), 300);
    EXPECT_EQ(u.mlExperience, 1300);
    EXPECT_EQ(u.mLevel, 5);
    EXPECT_EQ(u.Experience, experience) << "nothing goes to the ordinary experience";
}

// On a battlefield server a game's kill points are 3 a user kill and 2 a monster kill, and 50 more for the
// winner only: the stored points (told by the save's line) and the result the player is shown agree.
TEST_F(ChaosCastleTest, OnABattlefieldServerOnlyTheWinnerGetsTheFiftyPointsInTheSaveAsInHisResult)
{
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD; // put back by the fixture's end
    Switch(EVENT_SWITCH_CHAOS_CASTLE, 1);
    cc->Init();
    Seconds(*cc, 1);
    ASSERT_EQ(cc->Castle(0).EntryOpen, 1);
    OBJECT_DATA& a = Inside(kFirstUser, "Ava");
    OBJECT_DATA& b = Inside(kFirstUser + 1, "Bex");
    for (int s = 0; s < 120 && cc->Castle(0).BattleStarted == 0; ++s)
        Seconds(*cc, 1);
    ASSERT_EQ(cc->GetCastleState(0), CC_STATE_PLAYING);
    ASSERT_NE(cc->Castle(0).BattleStarted, 0);

    // Ava kills Bex, as the death handling reports it; the game's time runs out with Ava the last one standing.
    ClearSent();
    cc->SetUserDead(0, b.m_Index);
    cc->AddUserKill(a.m_Index);
    cc->RewardDeadUser(0, b.m_Index);
    for (int s = 0; s < 200 && cc->GetCastleState(0) == CC_STATE_PLAYING; ++s)
        Seconds(*cc, 1);
    ASSERT_EQ(cc->GetCastleState(0), CC_STATE_PLAYEND);
    EXPECT_TRUE(Logged("[Chaos Castle] (1) [Ava][Ava] is Winner."));

    const auto result = [](const char* name, uint8_t winner, uint8_t points, uint8_t userKills) {
        std::vector<uint8_t> f(0x1C, 0);
        f[0] = 0xC1, f[1] = 0x1C, f[2] = 0x93, f[3] = 0x01;
        std::memcpy(&f[4], name, std::strlen(name));
        f[14] = winner;
        f[16] = points;
        f[20] = userKills;
        return f;
    };
    EXPECT_EQ(FramesTo(b.m_Index, 0xC1, 0x93), (std::vector<std::vector<uint8_t>>{result("Bex", 0, 0, 0)}));
    EXPECT_EQ(FramesTo(a.m_Index, 0xC1, 0x93), (std::vector<std::vector<uint8_t>>{result("Ava", 1, 53, 1)}));
    EXPECT_TRUE(Logged("[CChaosCastle][GD_Req_Save_KillPoint][Bex][Bex][] Save Requested To DB, KillPoint:0 Castle Index:0"));
    EXPECT_TRUE(Logged("[CChaosCastle][GD_Req_Save_KillPoint][Ava][Ava][] Save Requested To DB, KillPoint:53 Castle Index:0"));
}

class ChaosCastleFinalTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
        Switch(EVENT_SWITCH_CHAOS_CASTLE_SURVIVAL, 1);
        ccf = std::make_unique<ChaosCastleFinal>();
        // 2026-12-26: the 26th is the final, the 25th a semi-final day.
        ccf->LoadSettings(Write("Survival.xml", R"(<ChaosCastleSurvival Enable="1" MinPlayer="2" MinLevel="15">
            <Time StartIn="5" Duration="2" TownSpawn="1" Notify="15" />
            <TournamentCycleDay EliminationOne="3" EliminationTwo="10" EliminationThree="17" SemiFinalOne="24"
                SemiFinalTwo="25" Final="26" />
            <EntryFee Elimination="100" SemiFinal="200" Final="300" />
            <EventSchedule><Start Hour="18" Minute="0" Stage1="1" Stage2="2" Stage3="0" />
              <Start Hour="19" Minute="0" Stage1="3" Stage2="0" Stage3="0" />
              <Start Hour="20" Minute="30" Stage1="0" Stage2="0" Stage3="3" /></EventSchedule>
            </ChaosCastleSurvival>)"));
    }
    void TearDown() override
    {
        ccf.reset();
        gConfigread.ServerType = 0;
        ScheduledEventTest::TearDown();
    }
    std::unique_ptr<ChaosCastleFinal> ccf;
};

TEST_F(ChaosCastleFinalTest, TheFinalWindowOpensAfterThePreviousRowOnlyForAThirdStageFinal)
{
    EXPECT_EQ(ccf->GetTournamentDayType(), 3);
    EXPECT_EQ(ccf->GetRankingKind(), 2);
    ccf->SetOpenTodaySchedule();
    ASSERT_EQ(ccf->m_vtCCFOpenTime.size(), 2u); // the 19:00 row names 3 in its first stage value
    EXPECT_EQ(ccf->CheckFinalTime(), 0);        // 19:59: after 19:00, before the 20:30 final
    SetClock(platform::MakeLocalTime(2026, 12, 26, 18, 30, 0));
    EXPECT_EQ(ccf->CheckFinalTime(), 1); // before the previous row's start
    EXPECT_EQ(ccf->GetMinutesToFinal(), 121);
    SetClock(platform::MakeLocalTime(2026, 12, 25, 12, 0, 0));
    EXPECT_EQ(ccf->GetTournamentDayType(), 2);
}

TEST_F(ChaosCastleFinalTest, ThePermissionAdmitsWithinAMinuteOfTheRequestOnly)
{
    struct Case
    {
        int result;
        uint8_t pending;
        uint32_t after;
        uint8_t answer; // AF 05 result byte
    };
    const Case cases[] = {{0, 255, 59000, 0}, {0, 255, 61000, 3}, {1, 255, 1000, 3}, {0, 0, 1000, 3}};
    for (const Case& c : cases)
    {
        ccf = std::make_unique<ChaosCastleFinal>();
        ccf->LoadSettings(Write("Plain.xml", R"(<ChaosCastleSurvival Enable="1"><TournamentCycleDay Final="26" />
            <EntryFee Final="300" /></ChaosCastleSurvival>)"));
        OBJECT_DATA& u = User(kFirstUser, "Semi", 79, 10, 10);
        u.Money = 1000;
        u.lpUserData->BattleCoreWindow = 1;
        u.SurvivalMoveMark = c.pending;
        u.SurvivalPermissionTick = Now();
        Advance(c.after);
        ClearSent();
        ccf->DGAns_GetCCFPermission(c.result, kFirstUser);
        const auto answers = FramesTo(kFirstUser, 0xC1, 0xAF);
        ASSERT_FALSE(answers.empty()) << c.after;
        EXPECT_EQ(answers[0], (std::vector<uint8_t>{0xC1, 0x07, 0xAF, 0x05, c.answer, 0, 0})) << c.after;
        // Admitted: the fee of the final day is taken; refused: nothing is taken and the window closes.
        EXPECT_EQ(u.Money, c.answer == 0 ? 700 : 1000);
        EXPECT_EQ(u.lpUserData->BattleCoreWindow, c.answer == 0 ? 1 : 0);
        EXPECT_EQ(u.SurvivalMoveMark, 0);
    }
}

TEST_F(ChaosCastleFinalTest, AFailedRegistrationGivesTheFeeBack)
{
    OBJECT_DATA& u = User(kFirstUser, "Twice", 79, 10, 10);
    u.Money = 1000;
    ASSERT_EQ(ccf->gObj_EnterChaosCastleFinal(kFirstUser), 0);
    EXPECT_EQ(u.Money, 700);
    EXPECT_EQ(u.SurvivalSlot, 0);
    ClearSent();
    EXPECT_EQ(ccf->gObj_EnterChaosCastleFinal(kFirstUser), -2); // already registered
    EXPECT_EQ(u.Money, 700);
    const auto answers = FramesTo(kFirstUser, 0xC1, 0xAF);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0], (std::vector<uint8_t>{0xC1, 0x07, 0xAF, 0x05, 20, 0, 0}));
    u.Money = 100;
    EXPECT_EQ(ccf->gObj_EnterChaosCastleFinal(kFirstUser), -3); // below the fee: nothing taken
    EXPECT_EQ(u.Money, 100);
}

TEST_F(ChaosCastleFinalTest, TheSurvivalScoreWeighsUserKillsTwice)
{
    OBJECT_DATA& u = User(kFirstUser, "Win", CCF_MAP, 34, 90);
    u.ChaosCastleUserKills = 2;
    u.ChaosCastleMonsterKills = 1;
    EXPECT_EQ(ChaosCastleFinal::Score(u), 5);
}
}
