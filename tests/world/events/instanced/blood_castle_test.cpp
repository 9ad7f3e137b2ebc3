// Blood castle on a set clock: the settings file, the castle by level, the entry request's refusals and tickets,
// and a whole game of castle 1 (map 11) from its entry window through the stages to the rewards.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/map_item.h"

#include <cstring>

namespace
{
constexpr int kMap = 11;

class BloodCastleTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_BLOOD_CASTLE, 1);
        g_EventMapPointIntegration = EventMapPointIntegration();
        LoadMonsters(MonsterRow(131, "Gate") + MonsterRow(132, "Statue") + MonsterRow(133, "Statue") +
                     MonsterRow(134, "Statue") + MonsterRow(84, "Knight") + MonsterRow(89, "Captain"));
        g_BloodCastle = CBloodCastle();
        g_BloodCastle.LoadEventSettings(Write("BloodCastle.xml", Settings()));
        g_BloodCastle.LoadMonsterList(Write(
            "BloodCastle_Monster.xml", R"(<MonsterList><Castle Level="0">
                <Monster Index="84" Distance="3" StartX="14" StartY="40" Dir="1" />
                <Monster Index="89" Distance="3" StartX="14" StartY="90" Dir="1" /></Castle></MonsterList>)"));
        gMSetBase.AddBloodCastleSpots();
    }
    void TearDown() override
    {
        g_BloodCastle = CBloodCastle();
        g_EventMapPointIntegration = EventMapPointIntegration();
        ScheduledEventTest::TearDown();
    }
    static std::string Settings(const std::string& maxUser = "10")
    {
        return R"(<BloodCastle Enable="1" MaxUser=")" + maxUser +
               R"(" ToOpen="5" PlayDuration="5" ToClose="1" AfterCloseTime="1">
            <Schedule><Start Year="-1" Month="-1" Day="-1" DayOfWeek="-1" Hour="20" Minute="0" Second="0" /></Schedule>
            <EventSettings><Castle Level="0" StatueHP="900" GateHP="300" /><Castle Level="8" StatueHP="1" /></EventSettings>
            <RankingBonusSettings><Castle Level="0" Ranking="1" ExpBonus="5000" ZenBonus="20000" />
                <Castle Level="0" Ranking="2" ExpBonus="1000" ZenBonus="3000" /></RankingBonusSettings>
            <EntryLevel><Castle Level="0" MinLevel="15" MaxLevel="MAX" /><Castle Level="9" MinLevel="1" /></EntryLevel>
            </BloodCastle>)";
    }
    // A level-60 user holding ticket 13,18 of castle 1 (level 1) at position 12, or another item there.
    OBJECT_DATA& Player(int index, const char* name, int code = ItemCode(13, 18), int level = 1, float durability = 1)
    {
        OBJECT_DATA& u = User(index, name, 0, 10, 10);
        u.Level = 60;
        CItem& ticket = u.pInventory[12];
        ticket.m_Code = static_cast<int16_t>(code);
        ticket.m_Level = static_cast<int16_t>(level);
        ticket.m_Durability = durability;
        return u;
    }
    void Enter(int index, int castle = 0, int position = 12)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0x9A, static_cast<uint8_t>(castle), static_cast<uint8_t>(position)};
        g_BloodCastle.CGBloodCastleEnterRecv(frame, sizeof(frame), index);
    }
    std::vector<std::vector<uint8_t>> Answers(int index) { return FramesTo(index, 0xC1, 0x9A); }
    // Init at 19:59:50 and one tick: the window is open.
    void OpenWindow()
    {
        g_BloodCastle.Init();
        Seconds(g_BloodCastle, 1);
        ASSERT_EQ(g_BloodCastle.Castle(0).EntryOpen, 1);
    }
    // Enters the user and puts him inside (the gate table is not loaded here).
    void EnterInside(int index)
    {
        Enter(index);
        Place(gObj[index], kMap, 14, 30);
    }
    const BLOODCASTLE_DATA& C() const { return g_BloodCastle.Castle(0); }
};

TEST_F(BloodCastleTest, TheSettingsFileFillsTheCastleTablesAndIgnoresRowsOutsideTheCastles)
{
    EXPECT_EQ(g_BloodCastle.Enable, 1);
    EXPECT_EQ(g_BloodCastle.OpenMinutes, 5);
    EXPECT_EQ(g_BloodCastle.StatueHP[0], 900);
    EXPECT_EQ(g_BloodCastle.GateHP[0], 300);
    EXPECT_EQ(g_BloodCastle.ExpBonus[0][1], 1000);
    EXPECT_EQ(g_BloodCastle.EntryLevel[0][1], 820); // "MAX"
    EXPECT_EQ(g_BloodCastle.BloodCastleMinLevel, 15);
    EXPECT_TRUE(Logged("[Blood Castle] EventSettings row with castle 8 refused"));
    ASSERT_EQ(g_BloodCastle.MonsterList().size(), 2u);
    EXPECT_EQ(g_BloodCastle.MonsterList()[1].Class, 89);

    Switch(EVENT_SWITCH_BLOOD_CASTLE, 0);
    g_BloodCastle.LoadEventSettings(Write("BloodCastle.xml", Settings()));
    EXPECT_EQ(g_BloodCastle.Enable, 0);
}

TEST_F(BloodCastleTest, TheCastleFollowsLevelPlusMasterLevelAndNoLevelReachesTheEighth)
{
    const std::pair<int, int> cases[] = {{49, -1}, {50, 0}, {179, 0}, {180, 1}, {349, 2}, {399, 3},
                                         {400, 4}, {500, 4}, {550, 5}, {651, 6}, {1200, 6}};
    for (const auto& [total, castle] : cases)
    {
        OBJECT_DATA& u = User(kFirstUser, "Lev", 0, 10, 10);
        u.Level = static_cast<int16_t>(std::min(total, 400));
        u.mLevel = static_cast<int16_t>(total - u.Level);
        EXPECT_EQ(CBloodCastle::GetUserCastleLevel(u), castle) << total;
    }
}

TEST_F(BloodCastleTest, TheEntryRequestAnswersEachRefusalWithItsCode)
{
    struct Case
    {
        const char* name;
        int castle;
        int position;
        int code;
        int level;
        int userLevel;
        int pk;
        bool open;
        uint8_t result;
    };
    const Case cases[] = {
        {"castle 9", 9, 12, ItemCode(13, 18), 1, 60, 0, true, 1},
        {"position 204", 0, 204, ItemCode(13, 18), 1, 60, 0, true, 1},
        {"a ticket of castle 2", 0, 12, ItemCode(13, 18), 2, 60, 0, true, 1},
        {"no ticket", 0, 12, ItemCode(14, 1), 0, 60, 0, true, 1},
        {"entry not open", 0, 12, ItemCode(13, 18), 1, 60, 0, false, 2},
        {"level above the castle", 0, 12, ItemCode(13, 18), 1, 200, 0, true, 3},
        {"level below the castle", 1, 12, ItemCode(13, 18), 2, 60, 0, true, 4},
        {"castle 8 takes nobody", 7, 12, ItemCode(13, 47), 0, 60, 0, true, 4},
        {"an outlaw", 0, 12, ItemCode(13, 18), 1, 60, 4, true, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_BloodCastle = CBloodCastle();
        g_BloodCastle.LoadEventSettings(Write("BloodCastle.xml", Settings()));
        if (c.open)
            OpenWindow();
        ClearSent();
        OBJECT_DATA& u = Player(kFirstUser, "Ayla", c.code, c.level);
        u.Level = static_cast<int16_t>(c.userLevel);
        u.PkLevel = static_cast<uint8_t>(c.pk);
        Enter(kFirstUser, c.castle, c.position);
        EXPECT_EQ(Answers(kFirstUser), (std::vector<std::vector<uint8_t>>{{0xC1, 0x04, 0x9A, c.result}}));
        EXPECT_EQ(g_BloodCastle.UserCount(0), 0);
    }
}

TEST_F(BloodCastleTest, TicketsAreUsedUpOrLoseOneUseAndASpentTicketLetsNobodyIn)
{
    struct Case
    {
        const char* name;
        int code;
        float durability;
        std::vector<std::vector<uint8_t>> answers;
        bool ticketLeft;
        float durabilityLeft;
        int users;
    };
    const Case cases[] = {
        {"ticket 13,18", ItemCode(13, 18), 1, {{0xC1, 0x04, 0x9A, 0}}, false, 0, 1},
        {"ticket 13,47 with three uses", ItemCode(13, 47), 3, {}, true, 2, 1},
        {"ticket 13,47 with its last use", ItemCode(13, 47), 1, {{0xC1, 0x04, 0x9A, 0}}, false, 0, 1},
        {"ticket 13,47 spent", ItemCode(13, 47), 0, {}, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_BloodCastle = CBloodCastle();
        g_BloodCastle.LoadEventSettings(Write("BloodCastle.xml", Settings()));
        OpenWindow();
        ClearSent();
        OBJECT_DATA& u = Player(kFirstUser, "Ayla", c.code, c.code == ItemCode(13, 18) ? 1 : 0, c.durability);
        u.m_IfState.use = 1;
        Enter(kFirstUser);
        EXPECT_EQ(Answers(kFirstUser), c.answers);
        EXPECT_EQ(u.pInventory[12].IsItem(), c.ticketLeft);
        if (c.ticketLeft)
        {
            EXPECT_EQ(u.pInventory[12].m_Durability, c.durabilityLeft);
        }
        EXPECT_EQ(g_BloodCastle.UserCount(0), c.users);
        EXPECT_EQ(u.m_IfState.use, c.users == 1 ? 0u : 1u);
    }
}

TEST_F(BloodCastleTest, AFullCastleAndTheDailyLimitRefuseEntry)
{
    g_BloodCastle.LoadEventSettings(Write("BloodCastle.xml", Settings("1")));
    OpenWindow();
    Player(kFirstUser, "One");
    Enter(kFirstUser);
    Player(kFirstUser + 1, "Two");
    Enter(kFirstUser + 1);
    EXPECT_EQ(Answers(kFirstUser + 1), (std::vector<std::vector<uint8_t>>{{0xC1, 0x04, 0x9A, 5}}));

    g_EventMapPointIntegration.Enable = 1;
    g_EventMapPointIntegration.BloodCastle = {1, 1};
    OBJECT_DATA& third = Player(kFirstUser + 2, "Three");
    third.EnterCount.Loaded = 1;
    third.EnterCount.BloodCastle = 1;
    Enter(kFirstUser + 2);
    EXPECT_EQ(Answers(kFirstUser + 2), (std::vector<std::vector<uint8_t>>{{0xC1, 0x04, 0x9A, 11}}));
}

TEST_F(BloodCastleTest, ACastleWithoutUsersAtTheStartWaitsForTheNextOne)
{
    OpenWindow();
    Seconds(g_BloodCastle, 9); // 20:00:00
    EXPECT_EQ(C().State, BC_STATE_STAND);
    Seconds(g_BloodCastle, 1);
    EXPECT_TRUE(Logged("[Blood Castle] (1) Not enough users"));
    EXPECT_EQ(C().State, BC_STATE_EMPTY);
    EXPECT_EQ(C().TargetTime, platform::MakeLocalTime(2026, 12, 27, 20, 0, 0));
}

TEST_F(BloodCastleTest, AWholeGameRunsItsStagesAndRewardsTheWinnerSide)
{
    OpenWindow();
    OBJECT_DATA& hero = Player(kFirstUser, "Hero");
    EnterInside(kFirstUser);
    OBJECT_DATA& other = Player(kFirstUser + 1, "Other");
    EnterInside(kFirstUser + 1);
    hero.EnterCount.Loaded = 1;
    Seconds(g_BloodCastle, 9 + 60); // the stand minute is over: the game starts
    ASSERT_EQ(C().State, BC_STATE_START);
    EXPECT_EQ(hero.EnterCount.BloodCastle, 1);
    EXPECT_EQ(other.EnterCount.BloodCastle, 1);
    EXPECT_EQ(C().KillsNeeded, 80);
    ASSERT_TRUE(gObjIndexInRange(C().Gate));
    EXPECT_EQ(gObj[C().Gate].MaxLife, 900.0f); // the gate takes StatueHP, as files of this format are written
    const int knight = C().Monsters[0];
    ASSERT_TRUE(gObjIndexInRange(knight));
    EXPECT_EQ(gObj[knight].Class, 84);

    for (int k = 0; k < 85; ++k)
        g_BloodCastle.MonsterDied(&gObj[knight], &hero);
    EXPECT_EQ(C().Kills, 80); // never past the need
    Seconds(g_BloodCastle, 1);
    EXPECT_EQ(C().Stage, 1);
    Seconds(g_BloodCastle, 3);
    EXPECT_EQ(C().Stage, 2);
    const int gate = C().Gate;
    g_BloodCastle.MonsterDied(&gObj[gate], &hero);
    gObjDel(gate);
    Seconds(g_BloodCastle, 1);
    ASSERT_EQ(C().Stage, 3);
    EXPECT_EQ(C().KillsNeeded, 10);
    int captain = -1;
    for (int m : C().Monsters)
        if (gObjIndexInRange(m) && gObj[m].Class == 89)
            captain = m;
    ASSERT_GE(captain, 0);
    g_BloodCastle.MonsterDied(&gObj[knight], &hero); // a first-wave kill no longer counts
    EXPECT_EQ(C().Kills, 0);
    for (int k = 0; k < 10; ++k)
        g_BloodCastle.MonsterDied(&gObj[captain], &hero);
    Seconds(g_BloodCastle, 1);
    ASSERT_EQ(C().Stage, 4);
    ASSERT_TRUE(gObjIndexInRange(C().Statue));
    EXPECT_EQ(gObj[C().Statue].MaxLife, 300.0f); // and the statue GateHP

    // The statue's weapon: its serial recorded, picked up by the hero and handed in.
    g_BloodCastle.SetWeaponSerial(kMap, ItemCode(13, 19), 0x1234);
    CItem& weapon = hero.pInventory[20];
    weapon.m_Code = ItemCode(13, 19);
    weapon.m_Level = 1;
    weapon.m_Serial = 0x1234;
    CMapItem ground;
    ground.m_Code = ItemCode(13, 19);
    ground.m_Level = 1;
    ground.m_Serial = 0x1234;
    ASSERT_TRUE(g_BloodCastle.IsCastleWeaponItem(kMap, ground));
    g_BloodCastle.ArchangelTalk(kFirstUser + 1);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0xF3).back(),
              (std::vector<uint8_t>{0xC1, 0x07, 0xF3, 0x40, 0x01, 0x18, 0x00}));
    g_BloodCastle.WeaponPickedUp(kMap, kFirstUser, ground);
    g_BloodCastle.ArchangelTalk(kFirstUser);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xF3).back(),
              (std::vector<uint8_t>{0xC1, 0x07, 0xF3, 0x40, 0x01, 0x17, 0x00}));
    EXPECT_FALSE(weapon.IsItem());
    g_BloodCastle.ArchangelTalk(kFirstUser + 1);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0xF3).back(),
              (std::vector<uint8_t>{0xC1, 0x07, 0xF3, 0x40, 0x01, 0x2E, 0x00}));

    ClearSent();
    Seconds(g_BloodCastle, 1);
    ASSERT_EQ(C().State, BC_STATE_CLEAN);
    const auto heroResult = FramesTo(kFirstUser, 0xC1, 0x93);
    ASSERT_EQ(heroResult.size(), 1u);
    std::vector<uint8_t> expected = {0xC1, 0x1D, 0x93, 1, 0xFF, 'H', 'e', 'r', 'o', 0, 0, 0, 0, 0, 0, 0, 0,
                                     0xE8, 0x03, 0, 0, 0x88, 0x13, 0, 0, 0x20, 0x4E, 0, 0};
    EXPECT_EQ(heroResult[0], expected);
    const auto otherResult = FramesTo(kFirstUser + 1, 0xC1, 0x93);
    ASSERT_EQ(otherResult.size(), 1u);
    EXPECT_EQ(otherResult[0][3], 0);
    EXPECT_EQ(hero.Money, 20000);
    EXPECT_EQ(other.Money, 3000);

    Seconds(g_BloodCastle, 60);
    EXPECT_EQ(C().State, BC_STATE_EMPTY);
    EXPECT_EQ(g_BloodCastle.UserCount(0), 0);
}

TEST_F(BloodCastleTest, AUserWhoDiesDuringTheGameIsRewardedAtOnceAndToldEightSecondsLater)
{
    OpenWindow();
    OBJECT_DATA& u = Player(kFirstUser, "Fallen");
    EnterInside(kFirstUser);
    Player(kFirstUser + 1, "Stays");
    EnterInside(kFirstUser + 1);
    Seconds(g_BloodCastle, 9 + 60);
    ASSERT_EQ(C().State, BC_STATE_START);
    ClearSent();
    g_BloodCastle.UserDied(&u);
    EXPECT_EQ(u.Money, 3000);
    EXPECT_EQ(g_BloodCastle.FindUser(0, kFirstUser), -1);
    Seconds(g_BloodCastle, 7);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0x93).empty());
    Seconds(g_BloodCastle, 2);
    const auto result = FramesTo(kFirstUser, 0xC1, 0x93);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0][3], 0);
    EXPECT_EQ(result[0][17], 200); // score = experience 1000 / 5
}
} // namespace
