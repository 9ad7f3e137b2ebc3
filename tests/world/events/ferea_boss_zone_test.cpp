// The Ferea boss zone of map 112: the announced start of a crystal ball, the groups its life steps call in, the
// boss's arrival and death with the zone's messages, the respawn mode, the teleport rule and the boss's phases.
#include "tests/world/events/boss_zone_fixture.h"
#include "world/events/world/ferea_boss_zone.h"

namespace
{
constexpr int kMap = 112;

class FereaTest : public BossZoneTest
{
protected:
    void SetUp() override
    {
        BossZoneTest::SetUp();
        LoadMonsters(MonsterRow(735, "Ball", R"(HP="1000")") + MonsterRow(734, "Lord", R"(HP="1000")") +
                     MonsterRow(736, "MinionA") + MonsterRow(737, "MinionB") + MonsterRow(738, "MinionC") +
                     MonsterRow(733, "Knight"));
        Switch(EVENT_SWITCH_FEREA, 1);
        Reset();
    }
    void TearDown() override
    {
        for (int i = 0; i < kSlots; ++i)
            if (gObj[i].Connected == PLAYER_PLAYING && gObj[i].MapNumber == kMap)
                gObjDel(i);
        Reset();
        BossZoneTest::TearDown();
    }
    static void Reset()
    {
        FereaBossZone& z = g_FereaBossZone;
        z.ZoneState = z.SummonedCount = 0;
        z.RegenPending = 0;
        z.State = 0;
        std::fill(std::begin(z.PhaseSummoned), std::end(z.PhaseSummoned), uint8_t{0});
        g_FereaBoss.Reset();
    }
    void Load(const std::string& attributes, const std::string& groups)
    {
        g_FereaBossZone.LoadData(Write(
            "FereaBattle.xml",
            "<FereaBattle " + attributes +
                "><HPRecovery Value=\"50\" /><Skills WhirlWindDamagePercent=\"20\" WhirlWindDistance=\"3\" "
                "LandMineDamagePercent=\"30\" RoarDistance=\"8\" /><CrystalBall><Phase Number=\"0\" Life=\"100\" />"
                "<Phase Number=\"1\" Life=\"75\" /><Phase Number=\"2\" Life=\"50\" /><Phase Number=\"3\" Life=\"25\" />"
                "<Phase Number=\"4\" Life=\"0\" /><Phase Number=\"7\" Life=\"9\" /></CrystalBall>"
                "<SummonMonsterPos StartX=\"26\" StartY=\"116\" EndX=\"42\" EndY=\"130\" MaxMonster=\"3\" />"
                "<SummonMonsterInfo>" + groups + "</SummonMonsterInfo><Schedule>" + TimeRow("Time", 20, 5, 0) +
                "</Schedule></FereaBattle>"));
    }
    static std::string Group(int phase, int monsterClass, int count)
    {
        return "<Group Number=\"" + std::to_string(phase) + "\" Index=\"" + std::to_string(monsterClass) +
               "\" Count=\"" + std::to_string(count) + "\" />";
    }
    static std::vector<uint8_t> GateFrame(uint8_t closed)
    {
        return {0xC1, 27, 0x46, 0, 4, closed, 5, 49, 121, 52, 124, 53, 120, 57, 125,
                58,   120, 60,  124, 61, 119, 64, 126, 60, 125, 60, 0};
    }
    int Ball()
    {
        const std::vector<int> balls = MonstersOf(735, kMap);
        return balls.empty() ? -1 : balls[0];
    }
};

// 19:59:50 now, the ball at 20:05:00 announced from five minutes before.
TEST_F(FereaTest, TheBallIsAnnouncedEachMinuteAndComesAtItsStart)
{
    const OBJECT_DATA& player = User(kUser, "Aldric", 0, 130, 130);
    // A text with more fields than the minute: only the first takes it, the rest is shown as it stands.
    Texts({{711, "A ball glows."}, {794, "The ball comes in %d minute(s), %s%n."}});
    Load(R"(Enable="1" EventDuration="1" AlarmTime="5")", "");
    EXPECT_TRUE(Logged("[FereaBossZone] Phase row refused: Number 7 is outside 0-4"));
    g_FereaBossZone.Init();
    ASSERT_EQ(g_FereaBossZone.State, 1);
    Seconds(g_FereaBossZone, 309);
    EXPECT_EQ(Ball(), -1);
    Seconds(g_FereaBossZone, 1);
    std::vector<std::string> expected;
    for (int m = 5; m >= 1; --m)
        expected.push_back("The ball comes in " + std::to_string(m) + " minute(s), %s%n.");
    expected.push_back("A ball glows.");
    EXPECT_EQ(NoticesTo(player.m_Index), expected);
    const int ball = Ball();
    ASSERT_GE(ball, 0);
    EXPECT_TRUE(gObj[ball].X >= 24 && gObj[ball].X <= 25 && gObj[ball].Y >= 123 && gObj[ball].Y <= 124);
    EXPECT_EQ(gObj[ball].MoveRange, 60);
    // The window's end takes nothing away.
    Seconds(g_FereaBossZone, 60);
    EXPECT_EQ(g_FereaBossZone.State, 1);
    EXPECT_EQ(Ball(), ball);
    EXPECT_EQ(NoticesTo(player.m_Index).size(), expected.size());
}

TEST_F(FereaTest, TheBallsLifeStepsCallInTheirGroupsOnce)
{
    Load(R"(Enable="1")", Group(0, 736, 2) + Group(1, 737, 2) + Group(2, 738, 1) + Group(4, 736, 5));
    OBJECT_DATA ball;
    ball.MaxLife = 1000;
    struct Step
    {
        int percent;
        size_t first, second, third;
    };
    const Step steps[] = {
        {80, 2, 0, 0}, // phase 0
        {78, 2, 0, 0}, // the same interval again
        {75, 2, 0, 0}, // a boundary is in no interval
        {30, 2, 0, 1}, // phase 2; phase 1 is never called for this ball
        {50, 2, 0, 1},
        {10, 2, 0, 1}, // the phase-4 row never comes
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.percent);
        ball.Life = ball.MaxLife * s.percent / 100;
        g_FereaBossZone.CheckCrystalBallPhase(&ball);
        EXPECT_EQ(MonstersOf(736, kMap).size(), s.first);
        EXPECT_EQ(MonstersOf(737, kMap).size(), s.second);
        EXPECT_EQ(MonstersOf(738, kMap).size(), s.third);
    }
}

TEST_F(FereaTest, ABallCallsInAtMostFortyMonsters)
{
    Load(R"(Enable="1")", Group(0, 736, 41));
    // 40 slots in all: one is the ball's.
    g_FereaBossZone.SummonedCount = 39;
    OBJECT_DATA ball;
    ball.MaxLife = 1000;
    ball.Life = 800;
    g_FereaBossZone.CheckCrystalBallPhase(&ball);
    EXPECT_EQ(MonstersOf(736, kMap).size(), 1u);
    EXPECT_EQ(g_FereaBossZone.SummonedCount, 40);
    EXPECT_TRUE(Logged("[FereaBossZone][SummonMon] AddMonster fail!! [GROUP]:0"));
}

TEST_F(FereaTest, TheBossOpensTheZoneAndItsDeathClosesItAgain)
{
    Load(R"(Enable="1" RespawnDieBossType="1" BossRegenTime="0")", "");
    const OBJECT_DATA& inZone = User(kUser, "Aldric", kMap, 30, 123);
    const OBJECT_DATA& inEntrance = User(kUser + 1, "Brenna", kMap, 55, 122);
    const OBJECT_DATA& away = User(kUser + 2, "Cedric", 0, 130, 130);
    g_FereaBossZone.FereaBossZoneInit();
    ASSERT_GE(Ball(), 0);
    ClearSent();
    gObjDel(Ball());
    g_FereaBossZone.SummonBossMon();
    const std::vector<int> bosses = MonstersOf(734, kMap);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(gObj[bosses[0]].Dir, 3);
    EXPECT_EQ(g_FereaBossZone.ZoneState, 1);
    EXPECT_EQ(SubsTo(inZone.m_Index, 0xF9, 0x11), (std::vector<std::vector<uint8_t>>{{0xC1, 5, 0xF9, 0x11, 1}}));
    EXPECT_EQ(FramesTo(inZone.m_Index, 0xC1, 0x46), std::vector<std::vector<uint8_t>>{GateFrame(0)});
    EXPECT_EQ(SubsTo(inZone.m_Index, 0xF9, 0x12), (std::vector<std::vector<uint8_t>>{{0xC1, 4, 0xF9, 0x12}}));
    EXPECT_TRUE(SubsTo(away.m_Index, 0xF9, 0x11).empty());
    EXPECT_EQ(std::make_pair(inZone.X.Value(), inZone.Y.Value()), std::make_pair(int16_t{30}, int16_t{123}));
    EXPECT_TRUE(inEntrance.X >= 67 && inEntrance.X <= 68) << "the entrance is cleared through gate 509";
    EXPECT_TRUE(g_FereaBossZone.IsInBossZone(inZone.m_Index));
    EXPECT_TRUE(Logged("[FereaBossZone] FEREA BOSS ZONE:Start User Info Aldric:Aldric:Map[112:30:123]"));

    ClearSent();
    g_FereaBossZone.FereaBossDie(bosses[0]);
    EXPECT_NE(gObj[bosses[0]].Connected, PLAYER_PLAYING);
    EXPECT_EQ(FramesTo(inZone.m_Index, 0xC1, 0x46), std::vector<std::vector<uint8_t>>{GateFrame(1)});
    EXPECT_EQ(SubsTo(inZone.m_Index, 0xF9, 0x11), (std::vector<std::vector<uint8_t>>{{0xC1, 5, 0xF9, 0x11, 0}}));
    EXPECT_EQ(NoticesTo(away.m_Index), std::vector<std::string>{"The lord fell."});
    EXPECT_EQ(g_FereaBossZone.RegenPending, 1);
    // A regen time of 0: the next ball at the next 10-second check.
    Advance(10000);
    g_FereaBossZone.CrystalBallRegen();
    EXPECT_GE(Ball(), 0);
    EXPECT_EQ(g_FereaBossZone.RegenPending, 0);
    EXPECT_TRUE(Logged("[FereaBossZone][CrystalBallRegen] Successfull.."));
}

TEST_F(FereaTest, InsideTheOpenZoneNoTeleportIsTaken)
{
    const OBJECT_DATA& inside = User(kUser, "Aldric", kMap, 30, 123);
    const OBJECT_DATA& outside = User(kUser + 1, "Brenna", kMap, 80, 80);
    struct Case
    {
        int zone;
        int user;
        int x, y;
        int answer;
    };
    const Case cases[] = {
        {1, inside.m_Index, 40, 130, 1}, {1, inside.m_Index, 100, 100, 1}, {1, outside.m_Index, 30, 120, 0},
        {1, outside.m_Index, 90, 90, 1}, {0, inside.m_Index, 40, 130, 1},
    };
    for (const Case& c : cases)
    {
        g_FereaBossZone.ZoneState = c.zone;
        EXPECT_EQ(g_FereaBossZone.CheckTeleportTarget(c.user, c.x, c.y), c.answer) << c.zone << " " << c.x;
    }
    g_FereaBossZone.ZoneState = 1;
    EXPECT_TRUE(g_FereaBossZone.IsInBossZone(inside.m_Index));
    EXPECT_FALSE(g_FereaBossZone.IsInBossZone(outside.m_Index));
    g_FereaBossZone.ZoneState = 0;
    EXPECT_FALSE(g_FereaBossZone.IsInBossZone(inside.m_Index));
}

TEST_F(FereaTest, TheLifePhaseDecidesTheSkillChoiceAndTheMines)
{
    Load(R"(Enable="1")", "");
    OBJECT_DATA& boss = Monster(0, 734, kMap, 30, 123);
    boss.MaxLife = 1000;
    struct Step
    {
        int percent;
        int choices;
        int phase;
    };
    // Any phase change stays marked until a roar: from phase 3 on that opens the third unit.
    const Step steps[] = {{100, 2, 1}, {35, 2, 2}, {25, 3, 3}, {24, 3, 3}, {15, 3, 4}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.percent);
        boss.Life = boss.MaxLife * s.percent / 100;
        EXPECT_EQ(FereaBoss::GetSkillChoiceCount(0), s.choices);
        EXPECT_EQ(g_FereaBoss.LifePhase, s.phase);
        EXPECT_EQ(g_FereaBoss.m_iMineCnt, s.phase);
    }
    // The roar clears the phase change: two units until the next phase.
    g_FereaBoss.PrepareRoar();
    boss.Life = 140;
    EXPECT_EQ(FereaBoss::GetSkillChoiceCount(0), 2);
    // The change to phase 5 is seen by the choice after the one that made it.
    boss.Life = 90;
    EXPECT_EQ(FereaBoss::GetSkillChoiceCount(0), 2);
    EXPECT_EQ(FereaBoss::GetSkillChoiceCount(0), 3);
}

TEST_F(FereaTest, ALandMineRunBuriesItsMinesAStepApartAndEndsAfterTheLastExplodes)
{
    Load(R"(Enable="1")", "");
    OBJECT_DATA& boss = Monster(0, 734, kMap, 30, 123);
    OBJECT_DATA& near = User(kUser, "Aldric", kMap, 31, 124);
    near.Life = near.MaxLife = 1000;
    SeeEachOther(0, kUser);
    g_FereaBoss.m_iMineCnt = 1;
    g_FereaBoss.StartLandMines();
    // The first step comes 6 s after the start; until the run ends the boss does nothing else.
    Advance(5999);
    EXPECT_TRUE(g_FereaBoss.ActionTick(0));
    EXPECT_EQ(g_FereaBoss.m_iPosCnt, 0);
    Advance(1);
    EXPECT_TRUE(g_FereaBoss.ActionTick(0));
    ASSERT_EQ(g_FereaBoss.m_iPosCnt, 1);
    const FereaLandMine mine = g_FereaBoss.Mines[0];
    EXPECT_EQ(std::make_pair(mine.X, mine.Y), std::make_pair(31, 124)) << "a user in reach gives the cell";
    const auto shown = SubsTo(kUser, 0xF9, 0x10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<uint8_t>{0xC1, 16, 0xF9, 0x10, 31, 0, 0, 0, 124, 0, 0, 0, 1, 0, 0, 0}));
    for (int step = 0; step < 3; ++step)
    {
        Advance(1000);
        EXPECT_TRUE(g_FereaBoss.ActionTick(0));
    }
    EXPECT_EQ(g_FereaBoss.MinesActive, 0);
    EXPECT_EQ(SubsTo(kUser, 0xF9, 0x10).back(),
              (std::vector<uint8_t>{0xC1, 16, 0xF9, 0x10, 31, 0, 0, 0, 124, 0, 0, 0, 2, 0, 0, 0}));
    Advance(1000);
    EXPECT_FALSE(g_FereaBoss.ActionTick(0));

    // A run started without a mine to bury ends at its first step instead of holding the boss for ever.
    g_FereaBoss.m_iMineCnt = 0;
    g_FereaBoss.StartLandMines();
    Advance(6000);
    EXPECT_FALSE(g_FereaBoss.ActionTick(0));
    EXPECT_EQ(g_FereaBoss.MinesActive, 0);
    (void)boss;
}
}
