// The illusion temple on a set clock: its files and reload, the start schedule, the temple levels, and the
// faults a game must not have (an empty start list starting at once, byte kill sums, a refused teleport answered
// twice, a cancelled take leaving its stone stuck, a taker's death leaving it stuck, a second reward box).
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/objects/object_state.h"
#include "world/wire/client/party.h"

namespace
{
constexpr int kMap = 45;

class IllusionTempleTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_ILLUSION_TEMPLE, 1);
        g_IllusionTempleEvent = CIllusionTempleEvent_Renewal();
    }
    void TearDown() override
    {
        g_IllusionTempleEvent = CIllusionTempleEvent_Renewal();
        gParty.ClearForTest();
        ScheduledEventTest::TearDown();
    }
    static std::string Info(const std::string& starts, int startIn = 5)
    {
        return R"(<IllusionTempleRenewal Enable="1" TypeReward="2"><Time StartIn=")" + std::to_string(startIn) +
               R"(" WaitingArea="1" Duration="2" TownSpawn="1" /><EventSchedule>)" + starts +
               "</EventSchedule></IllusionTempleRenewal>";
    }
    static std::string Start(int hour, int minute)
    {
        return "<Start Hour=\"" + std::to_string(hour) + "\" Minute=\"" + std::to_string(minute) + "\" />";
    }
    void LoadInfo(const std::string& xml) { g_IllusionTempleEvent.LoadInfoFile(Write("Info.xml", xml)); }
    static std::string NpcRows(int count, int map = kMap)
    {
        std::string rows;
        for (int i = 0; i < count; ++i)
            rows += "<NPC Index=\"" + std::to_string(658 + i % 11) + "\" MapNumber=\"" + std::to_string(map) +
                    "\" Distance=\"0\" StartX=\"" + std::to_string(100 + i % 100) + "\" StartY=\"90\" Dir=\"1\" />";
        return "<IllusionTempleRenewal>" + rows + "</IllusionTempleRenewal>";
    }
    CIllusionTempleProcess_Renewal& Temple() { return g_IllusionTempleEvent.Temple(0); }
    // A playing temple 0 with users in slots: the first two allied, the others illusion.
    void Playing(std::initializer_list<int> users)
    {
        CIllusionTempleProcess_Renewal& t = Temple();
        t.TempleNumber = 0;
        t.State = ITR_STATE_PLAYING;
        int slot = 0;
        for (int index : users)
        {
            OBJECT_DATA& u = User(index, ("P" + std::to_string(index)).c_str(), kMap, 100 + slot, 100);
            u.IllusionTempleSlot = slot;
            t.Users[slot].User = index;
            t.Users[slot].Team = slot < 2 ? ITR_TEAM_ALLIED : ITR_TEAM_ILLUSION;
            t.Users[slot].Entered = 1;
            ++slot;
        }
        t.UserCount = slot;
    }
};

TEST_F(IllusionTempleTest, AnEmptyStartListKeepsTheTempleWaitingInsteadOfStartingAtOnce)
{
    LoadInfo(Info(""));
    g_IllusionTempleEvent.IllusionTemple_EventInit();
    Seconds(g_IllusionTempleEvent, 400);
    EXPECT_EQ(Temple().State, ITR_STATE_NONE);
    EXPECT_EQ(Temple().EntryOpen, 0);
    EXPECT_FALSE(Logged("Failed to Start ITR"));
}

TEST_F(IllusionTempleTest, TheNpcTableHoldsOnlyTheRowsOfTheLastLoadAndNoMoreThanItsSize)
{
    g_IllusionTempleEvent.LoadNpcFile(Write("Npc.xml", NpcRows(70)));
    EXPECT_EQ(g_IllusionTempleEvent.NpcCount, ITR_NPC_ROWS);
    EXPECT_TRUE(Logged("[ ITR ] NPC row 67 left out"));
    EXPECT_EQ(Temple().StoneNpcCount, ITR_STONE_LIST);

    g_IllusionTempleEvent.LoadNpcFile(Write("Npc.xml", NpcRows(3)));
    EXPECT_EQ(g_IllusionTempleEvent.NpcCount, 3);
    EXPECT_EQ(g_IllusionTempleEvent.NpcTable[3].NpcClass, 0) << "a row of the longer file stayed behind";
    EXPECT_EQ(Temple().StoneNpcCount, 3);
    EXPECT_EQ(Temple().StoneNpcs[2].Tag, 2);
}

TEST_F(IllusionTempleTest, TheSyncChoosesTheNextStartBeyondTheRegistrationPeriod)
{
    // The clock stands at 19:59:50 (minute of the day 1199).
    struct Case
    {
        const char* name;
        std::string starts;
        int minutes;
    };
    const Case cases[] = {
        {"the next start of the day", Start(20, 30) + Start(22, 0), 31},
        {"a start within the period is passed over", Start(20, 3) + Start(21, 0), 61},
        {"a start earlier in the day waits for the next day", Start(19, 0), 1441 - 60},
        {"the single start within the period stays", Start(20, 2), 3},
    };
    for (const Case& c : cases)
    {
        LoadInfo(Info(c.starts));
        Temple().SyncOpenTime();
        EXPECT_EQ(Temple().m_nRemainTimeMin, c.minutes) << c.name;
    }
}

TEST_F(IllusionTempleTest, TheTempleLevelFollowsLevelAndMasterLevel)
{
    struct Case
    {
        int level, master, temple;
    };
    const Case cases[] = {{179, 0, -1}, {180, 0, 0}, {269, 400, 0}, {270, 0, 1},  {399, 400, 1},
                          {400, 100, 2}, {400, 101, 3}, {400, 250, 3}, {400, 251, 4}, {400, 421, -1}};
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = User(kFirstUser, "Lev", 79, 10, 10);
        u.Level = static_cast<int16_t>(c.level);
        u.mLevel = static_cast<int16_t>(c.master);
        EXPECT_EQ(CIllusionTempleEvent_Renewal::GetUserTempleLevel(u), c.temple) << c.level << "+" << c.master;
    }
}

TEST_F(IllusionTempleTest, KillsDecideATieOnStonesInFullNotModuloAByte)
{
    Playing({kFirstUser, kFirstUser + 1, kFirstUser + 2, kFirstUser + 3});
    CIllusionTempleProcess_Renewal& t = Temple();
    t.Users[0].Kills = 200;
    t.Users[1].Kills = 56; // 256 in all: a byte would count none
    t.Users[2].Kills = 1;
    t.AlliedScore = t.IllusionScore = 2;
    t.CalcWarResult();
    EXPECT_EQ(t.WinTeam, ITR_TEAM_ALLIED);
    EXPECT_EQ(t.LoseTeam, ITR_TEAM_ILLUSION);
}

TEST_F(IllusionTempleTest, ATieOnStonesKillsAndLevelsIsADrawWithoutReward)
{
    Playing({kFirstUser, kFirstUser + 1, kFirstUser + 2, kFirstUser + 3});
    CIllusionTempleProcess_Renewal& t = Temple();
    t.CalcWarResult();
    EXPECT_EQ(t.Draw, 1);
    EXPECT_EQ(t.WinTeam, ITR_TEAM_NONE);
    t.State = ITR_STATE_END;
    t.DropITR_RewardBox(kFirstUser);
    EXPECT_EQ(t.Users[0].RewardTaken, 0);
}

TEST_F(IllusionTempleTest, AWinnerClaimsOneRewardBoxAndALoserNone)
{
    Playing({kFirstUser, kFirstUser + 1, kFirstUser + 2, kFirstUser + 3});
    CIllusionTempleProcess_Renewal& t = Temple();
    t.AlliedScore = 1;
    t.CalcWarResult();
    t.State = ITR_STATE_END;
    t.DropITR_RewardBox(kFirstUser);
    t.DropITR_RewardBox(kFirstUser);
    t.DropITR_RewardBox(kFirstUser + 2);
    EXPECT_EQ(t.Users[0].RewardTaken, 1);
    EXPECT_EQ(LoggedCount("[ ITR ][DropITR_RewardBox]"), 1);
    EXPECT_EQ(t.Users[2].RewardTaken, 0);
}

TEST_F(IllusionTempleTest, ARefusedTeleportIsAnsweredOnce)
{
    struct Case
    {
        const char* name;
        int carrierSlot;
        const char* line;
    };
    const Case cases[] = {{"no carrier", -1, "UseSkillTeleport Error #3"},
                          {"the user carries himself", 0, "UseSkillTeleport Error #4"}};
    for (const Case& c : cases)
    {
        Playing({kFirstUser, kFirstUser + 2});
        if (c.carrierSlot >= 0)
            Temple().Users[c.carrierSlot].RelicsPosition = 12;
        ClearSent();
        const uint8_t frame[8] = {0xC1, 0x08, 0xBF, 0x02, 0x00, 212, 0x00, static_cast<uint8_t>(kFirstUser + 2)};
        Temple().ITR_UseSkill(kFirstUser, frame[5], frame[7]);
        const auto answers = FramesTo(kFirstUser, 0xC1, 0xBF);
        ASSERT_EQ(answers.size(), 1u) << c.name;
        const std::vector<uint8_t> refused = {0xC1, 0x0C, 0xBF, 0x02, 0, 0, 212, 0,
                                              static_cast<uint8_t>(kFirstUser), 0,
                                              static_cast<uint8_t>(kFirstUser), 0};
        EXPECT_EQ(answers[0], refused) << c.name;
        EXPECT_TRUE(Logged(c.line)) << c.name;
        Temple().Users[0].RelicsPosition = -1;
    }
}

TEST_F(IllusionTempleTest, ACancelledTakeGivesTheStoneBackToTheTeamThatHeldIt)
{
    Playing({kFirstUser, kFirstUser + 2});
    CIllusionTempleProcess_Renewal& t = Temple();
    t.OccupiedStones[0] = {3, 659, 0, 11, 4}; // held by the allied team, being taken by the illusion team
    t.OccupiedStones[1] = {2, 660, 1, 100, 5}; // being registered by the allied team
    t.CancleStoneState(659, 11);
    t.CancleStoneState(660, 100);
    EXPECT_EQ(t.OccupiedStones[0].State, ITR_TEAM_ALLIED);
    EXPECT_EQ(t.OccupiedStones[1].State, 255);
}

// A carrier killed while taking a stone: his respawn gives the stone back (it once stayed "being taken" for good).
TEST_F(IllusionTempleTest, TheStoneACarrierWasTakingIsGivenBackWhenHeRespawns)
{
    Playing({kFirstUser, kFirstUser + 2});
    CIllusionTempleProcess_Renewal& t = Temple();
    t.OccupiedStones[0] = {3, 659, 0, 11, 4}; // held by the allied team, being taken by the illusion team
    OBJECT_DATA& taker = gObj[kFirstUser + 2];
    taker.ITR_StoneClass = 659;
    taker.ITR_StoneState = 11;
    taker.m_bITR_GettingRelics = 1;
    taker.ITR_RelicsTick = 1;
    gObjChooseUserRespawnPlace(taker);
    EXPECT_EQ(t.OccupiedStones[0].State, ITR_TEAM_ALLIED);
    EXPECT_EQ(taker.ITR_StoneClass, 0);
    EXPECT_EQ(taker.ITR_StoneState, 99);
    EXPECT_EQ(taker.m_bITR_GettingRelics, 0);
    EXPECT_EQ(taker.ITR_RelicsTick, 0u);
}

TEST_F(IllusionTempleTest, ProtectionLastsTenSecondsAndEndsWithItsMessage)
{
    Playing({kFirstUser, kFirstUser + 2});
    CIllusionTempleProcess_Renewal& t = Temple();
    t.ITR_UseSkill(kFirstUser, 210, kFirstUser);
    EXPECT_EQ(t.Users[0].ProtectionSeconds, 10u);
    EXPECT_EQ(g_IllusionTempleEvent.IsProtectedUser(0, kMap), 1);
    ClearSent();
    for (int s = 0; s < 10; ++s)
        g_IllusionTempleEvent.CountDownSkillTime(kMap, kFirstUser);
    EXPECT_EQ(g_IllusionTempleEvent.IsProtectedUser(0, kMap), 0);
    const std::vector<uint8_t> ended = {0xC1, 0x08, 0xBF, 0x63, 0, 210, static_cast<uint8_t>(kFirstUser), 0};
    const auto frames = FramesTo(kFirstUser, 0xC1, 0xBF);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), ended);
}
}
