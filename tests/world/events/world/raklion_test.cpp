// The Raklion boss zone: its settings, the event's states from the eggs to the boss's death, its fighters, the
// boss's patterns and skill rhythm, and the midnight log.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/world/raklion.h"
#include "world/monsters/raklion_monster_mng.h"

namespace
{
class RaklionTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_RAKLION, 1);
        ResetRaklion();
        files_.Write("Texts.xml", "<Language><Message>"
                                  "<Msg ID=\"293\" Text=\"Closes in %d min.\" />"
                                  "<Msg ID=\"294\" Text=\"Quiet again.\" />"
                                  "<Msg ID=\"295\" Text=\"Eggs in %d min.\" />"
                                  "<Msg ID=\"296\" Text=\"Closed.\" />"
                                  "<Msg ID=\"307\" Text=\"%s won.\" />"
                                  "</Message><Map /></Language>");
        gLanguage.LoadFrom(files_.File("LangBase.xml"), files_.File(""));
    }
    void TearDown() override
    {
        ResetRaklion();
        ScheduledEventTest::TearDown();
    }
    static void ResetRaklion()
    {
        g_Raklion = CRaklion{};
        g_RaklionMonsterMng = CRaklionMonsterMng{};
        CRaklionBattleUserMng::ResetAllData();
    }
    int Load(const std::string& body, const char* enable = "1")
    {
        return g_Raklion.LoadData(
            Write("RaklionHatchery.xml", std::string("<RaklionEvent Enable=\"") + enable + "\">" + body +
                                             "</RaklionEvent>"));
    }
    static std::string Settings(int delay = 500, int half = 1, int max = 2)
    {
        return "<Time BossAppearance=\"1\" BossZoneClose=\"2\" EventStart=\"1\" SelupanSkillHitDelay=\"" +
               std::to_string(delay) + "\" /><EggCount Half=\"" + std::to_string(half) + "\" Max=\"" +
               std::to_string(max) + "\" /><SkillPatterns A=\"90\" B=\"70\" C=\"50\" D=\"40\" E=\"20\" F=\"10\" />";
    }
    // The boss in the monster list and the monster set, as the settings load them.
    void BossData()
    {
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[58], files_, 58));
        LoadMonsters(MonsterRow(459, "Selupan", "HP=\"1000\" DamageMin=\"40\" DamageMax=\"60\""));
        g_RaklionMonsterMng.LoadSpawnList(Write("Set.xml", "<RaklionEvent><Monster Group=\"0\" Index=\"459\" "
                                                           "MapNumber=\"58\" Distance=\"0\" StartX=\"150\" "
                                                           "StartY=\"25\" Dir=\"1\" /></RaklionEvent>"));
    }
    // The frames 0xD1 0x12 to the user: (state, detail) pairs in order.
    std::vector<std::pair<int, int>> StatesTo(int index)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& f : FramesTo(index, 0xC1, 0xD1))
            if (f.size() == 6 && f[1] == 6 && f[3] == 0x12)
                out.emplace_back(f[4], f[5]);
        return out;
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Advance(100);
            g_Raklion.Run();
        }
    }
    static constexpr int kFighter = kFirstUser;
    static constexpr int kWatcher = kFirstUser + 1;
};

TEST_F(RaklionTest, AFileWithANegativeFigureIsRefusedAndKeepsTheEnable)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* box;
    };
    const Case cases[] = {
        {"skill delay", "<Time SelupanSkillHitDelay=\"-1\" />", "[ RAKLION ] - BossSkillDelay count error : (-1)"},
        {"egg half", "<EggCount Half=\"-2\" Max=\"3\" />", "[ RAKLION ] - BossEggHalf count error : (-2)"},
        {"egg maximum", "<EggCount Half=\"1\" Max=\"-3\" />", "[ RAKLION ] - BossEggMax count error : (-3)"},
        {"pattern", "<SkillPatterns A=\"90\" B=\"-5\" />", "[ RAKLION ] - BossPatternCondition[1] error : (-5)"},
        {"unreadable", "<Time", "[ RAKLION ] - Can't Load"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Raklion.Enable = 0;
        EXPECT_EQ(Load(c.body), 0);
        EXPECT_TRUE(Logged(c.box));
        EXPECT_EQ(g_Raklion.Enable, 0);
        EXPECT_EQ(g_Raklion.FileLoaded, 0);
    }
    EXPECT_EQ(Load(Settings()), 1);
    EXPECT_EQ(g_Raklion.Enable, 1);
    EXPECT_EQ(g_Raklion.BossAppearance, 1000);
    EXPECT_EQ(g_Raklion.BattleOfSelupan.LifeConditions[5], 10);
    Switch(EVENT_SWITCH_RAKLION, 0);
    EXPECT_EQ(Load(Settings()), 1);
    EXPECT_EQ(g_Raklion.Enable, 0) << "the role's switch keeps the event off";
}

TEST_F(RaklionTest, ASkillDelayAboveTheLimitNeverStopsTheBossForGood)
{
    ASSERT_EQ(Load(Settings(800)), 1);
    EXPECT_EQ(Load(Settings(50001)), 1);
    EXPECT_TRUE(Logged("[ RAKLION ][ SetSelupanSkillDelay ] SkillDelay error : Delay(50001)"));
    EXPECT_EQ(g_Raklion.BattleOfSelupan.Selupan.GetSelupanSkillDelay(), 800) << "the previous delay stays";
    g_Raklion.BattleOfSelupan.Selupan.SkillDelay = 70000;
    EXPECT_EQ(g_Raklion.BattleOfSelupan.Selupan.GetSelupanSkillDelay(), 50000);
    EXPECT_TRUE(Logged("[ RAKLION ][ GetSelupanSkillDelay ] SkillDelay error : Delay(70000)"));
}

TEST_F(RaklionTest, TheEggsBringTheBossAndItsDeathEndsTheRoundAfterTheDoorCloses)
{
    ASSERT_EQ(Load(Settings()), 1);
    BossData();
    User(kFighter, "Fighter", 58, 150, 30);
    User(kWatcher, "Watcher", 57, 60, 60);
    ASSERT_EQ(CRaklionBattleUserMng::AddUser(kFighter), 1);
    EXPECT_EQ(FramesTo(kFighter, 0xC1, 0xD1).back(), (std::vector<uint8_t>{0xC1, 0x06, 0xD1, 0x11, 0, 0}));
    g_Raklion.BossEggCount = 2;
    Ticks(1);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_IDLE);

    g_Raklion.BossEggCount = 1;
    g_Raklion.BossEggDieStep(1);
    EXPECT_EQ(FramesTo(kFighter, 0xC1, 0xD1).back(), (std::vector<uint8_t>{0xC1, 0x06, 0xD1, 0x15, 1, 0}));
    Ticks(2);
    EXPECT_EQ(StatesTo(kWatcher), (std::vector<std::pair<int, int>>{{1, 0}})) << "the half-way message reaches 57";
    g_Raklion.BossEggCount = 0;
    Ticks(1);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_STANDBY);
    Ticks(10);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_NOTIFY_2);
    EXPECT_EQ(NoticesTo(kWatcher).back(), "Closes in 1 min.") << "two seconds read as at least a minute";
    Ticks(2);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_START_BATTLE);
    const int boss = g_Raklion.BattleOfSelupan.Selupan.ObjIndex;
    ASSERT_GE(boss, 0);
    EXPECT_EQ(gObj[boss].Class, 459);
    EXPECT_EQ(gObj[boss].MapNumber, 58);

    // Killed before the door closes: the round is decided only in CLOSE_DOOR, after the skill delay.
    gObj[boss].Life = 0;
    Ticks(1);
    EXPECT_NE(g_Raklion.BattleOfSelupan.DetailState, RAKLION_BATTLE_DIE) << "the first skill's delay runs";
    Ticks(30);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_NOTIFY_4);
    EXPECT_EQ(g_Raklion.BattleOfSelupan.Success, 1);
    EXPECT_EQ(FramesTo(kFighter, 0xC1, 0xD1).size() > 0, true);
    bool won = false;
    for (const auto& f : FramesTo(kFighter, 0xC1, 0xD1))
        won = won || f == std::vector<uint8_t>{0xC1, 0x05, 0xD1, 0x13, 1};
    EXPECT_TRUE(won);
    EXPECT_EQ(StatesTo(kFighter), (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {2, 0}, {3, 0}, {11, 1}, {4, 1},
                                                                    {5, 1}, {11, 9}, {6, 9}, {7, 9}, {9, 9}}));
    EXPECT_TRUE(Logged("[Raklion][SelupanDie]"));
    EXPECT_TRUE(Logged("1th Winner : Fighter (Fighter)"));
    Ticks(12);
    EXPECT_TRUE(Logged("[ RAKLION ] State(10) -> IDLE"));
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_STANDBY) << "no egg came back: the next round stands by at once";
    EXPECT_EQ(g_Raklion.BattleOfSelupan.DetailState, RAKLION_BATTLE_NONE);
    EXPECT_EQ(NoticesTo(kWatcher).back(), "Quiet again.");
}

TEST_F(RaklionTest, WithoutFightersTheBossGoesAtTheClosedDoor)
{
    ASSERT_EQ(Load(Settings()), 1);
    BossData();
    User(kWatcher, "Watcher", 57, 60, 60);
    g_Raklion.BossEggCount = 0;
    Ticks(40);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_NOTIFY_4);
    EXPECT_EQ(g_Raklion.BattleOfSelupan.Success, 0);
    EXPECT_TRUE(Logged("[ RAKLION ] State(7) -> ALL_USER_DIE"));
    EXPECT_EQ(gObj[g_Raklion.BattleOfSelupan.Selupan.ObjIndex].Connected, PLAYER_EMPTY) << "the boss is removed";
}

TEST_F(RaklionTest, OnAServerWithoutTheBossMapTheEventStaysIdleAndQuiet)
{
    ServeOnly(57);
    ASSERT_EQ(Load(Settings()), 1);
    EXPECT_EQ(g_Raklion.Enable, 0);
    EXPECT_EQ(LoggedCount("[ RAKLION ] map 58 is hosted by another world server: the event stays idle here"), 1);
    BossData();
    g_Raklion.BossEggCount = 0;
    Ticks(60);
    EXPECT_EQ(g_Raklion.State, RAKLION_STATE_IDLE);
    EXPECT_EQ(LoggedCount("[Raklion][InitSelupanIndex] error"), 0);
    EXPECT_EQ(LoggedCount("[ RAKLION ] State("), 0);
}

TEST_F(RaklionTest, FightersAreAListOfEntriesAndStrangersLeaveTheBossMap)
{
    ASSERT_EQ(Load(Settings()), 1);
    User(kFighter, "Fighter", 58, 150, 30);
    User(kWatcher, "Stranger", 58, 151, 30);
    g_Raklion.BossEggCount = 2;
    EXPECT_EQ(CRaklionBattleUserMng::AddUser(kFighter), 1);
    EXPECT_EQ(CRaklionBattleUserMng::AddUser(kFighter), 1);
    EXPECT_EQ(CRaklionBattleUserMng::AddUser(-3), 0);
    EXPECT_EQ(CRaklionBattleUserMng::GetUserCount(), 2);
    Ticks(1);
    EXPECT_TRUE(Logged("[ RAKLION ][ Invalid User ] Invalid Raklion Boss Map User[Stranger][Stranger]"));
    EXPECT_FALSE(Logged("Invalid Raklion Boss Map User[Fighter]"));
    EXPECT_EQ(CRaklionBattleUserMng::DeleteUser(kFighter), 1);
    EXPECT_TRUE(CRaklionBattleUserMng::IsBattleUser(kFighter)) << "the second entry stays";
    EXPECT_EQ(CRaklionBattleUserMng::DeleteUser(kFighter), 1);
    EXPECT_EQ(CRaklionBattleUserMng::DeleteUser(kFighter), 0);
    EXPECT_EQ(CRaklionBattleUserMng::DeleteUser(999), 0);
    EXPECT_TRUE(Logged("[ RAKLION ][ BattleUser ] Delete User Fail - Unvalid Index:999"));

    // A fighter who left the map is dropped, unless a party summon takes him there.
    CRaklionBattleUserMng::AddUser(kFighter);
    gObj[kFighter].MapNumber = 57;
    gObj[kFighter].DelayedMoveMap = 58;
    Ticks(1);
    EXPECT_EQ(CRaklionBattleUserMng::GetUserCount(), 1);
    gObj[kFighter].DelayedMoveMap = -1;
    Ticks(1);
    EXPECT_EQ(CRaklionBattleUserMng::GetUserCount(), 0);
    EXPECT_TRUE(Logged("[ RAKLION ][ BattleUser ] Delete User - Map Move [Fighter][Fighter]"));
}

TEST_F(RaklionTest, TheBossPatternFollowsItsLifeAndWaitsForTheSkillDelay)
{
    ASSERT_EQ(Load(Settings(1000)), 1);
    BossData();
    CRaklionBattleOfSelupan& battle = g_Raklion.BattleOfSelupan;
    battle.ResetBattle();
    battle.SetState_STANDBY();
    const int boss = battle.Selupan.ObjIndex;
    ASSERT_GE(boss, 0);
    battle.CheckLifePattern();
    EXPECT_EQ(battle.FirstSkillDone, 1);
    EXPECT_TRUE(Logged("[ RAKLION ][ FirstSkill ] Skill Using"));
    struct Case
    {
        double life;
        int state;
    };
    const Case cases[] = {{950, RAKLION_BATTLE_PATTERN_1}, {900, RAKLION_BATTLE_PATTERN_1 + 1},
                          {450, RAKLION_BATTLE_PATTERN_1 + 3}, {150, RAKLION_BATTLE_PATTERN_1 + 5},
                          {100, RAKLION_BATTLE_PATTERN_7},    {1, RAKLION_BATTLE_PATTERN_7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.life);
        gObj[boss].Life = c.life;
        gObj[boss].MaxLife = 1000;
        battle.LastSkillTick = GetTickCount64();
        battle.CheckLifePattern();
        EXPECT_NE(battle.DetailState, c.state == RAKLION_BATTLE_PATTERN_7 && c.life == 1 ? 0 : c.state)
            << "no change inside the delay";
        Advance(1000);
        battle.CheckLifePattern();
        EXPECT_EQ(battle.DetailState, c.state);
    }
    EXPECT_EQ(battle.Selupan.BerserkLevel, 4) << "pattern 7 keeps the fourth berserk";
    EXPECT_EQ(LoggedCount("[ RAKLION ][ Berserk4 ]"), 1);
}

TEST_F(RaklionTest, TheMidnightLogRunsOncePerDateEvenWhenNoTickFallsOnMidnight)
{
    User(kWatcher, "Watcher", 57, 60, 60);
    struct Case
    {
        const char* name;
        std::time_t start;
        int seconds;
        int logs;
    };
    const Case cases[] = {
        {"exact midnight at start-up", platform::MakeLocalTime(2026, 12, 27, 0, 0, 0), 3, 1},
        {"started in the day: none", platform::MakeLocalTime(2026, 12, 27, 10, 0, 0), 3, 0},
        {"the date turns while running", platform::MakeLocalTime(2026, 12, 27, 23, 59, 58), 5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Raklion = CRaklion{};
        const int before = LoggedCount("[RAKLION][IsInRaklionEvent]");
        SetClock(c.start);
        g_Raklion.Run();
        Seconds(g_Raklion, c.seconds);
        EXPECT_EQ(LoggedCount("[RAKLION][IsInRaklionEvent]") - before, c.logs);
    }
    // A tick that skips the midnight second (the clock jumps from 23:59:59 to 00:00:02) still logs the day.
    g_Raklion = CRaklion{};
    SetClock(platform::MakeLocalTime(2026, 12, 28, 23, 59, 59));
    g_Raklion.Run();
    const int before = LoggedCount("1th User : Watcher (Watcher)");
    SetClock(platform::MakeLocalTime(2026, 12, 29, 0, 0, 2));
    g_Raklion.Run();
    EXPECT_EQ(LoggedCount("1th User : Watcher (Watcher)") - before, 1);
}
}
