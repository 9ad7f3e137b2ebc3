// Devil square on a set clock: the settings file, the schedule, the entry request's refusals and tickets, the
// ranking places, the kill score and death bonus, and a whole game of square 1 from the opening to the ranking.
#include "tests/world/events/scheduled_event_fixture.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/client/event_entry_requests.h"

#include <cstring>

namespace
{
constexpr int kMap = 9;

class DevilSquareTest : public ScheduledEventTest
{
protected:
    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        Switch(EVENT_SWITCH_DEVIL_SQUARE, 1);
        g_EventMapPointIntegration = EventMapPointIntegration();
        ASSERT_TRUE(TerrainFile().LoadInto(MapC[kMap], dir_, kMap, "m9.att"));
        LoadMonsters(MonsterRow(2, "Hound") + MonsterRow(3, "Boar"));
        g_DevilSquare = CDevilSquare();
        g_DevilSquare.LoadEventSettings(Write("DevilSquare.xml", Settings()));
        g_DevilSquare.LoadMonsterList(Write("DevilSquare_Monsters.xml", R"(<DevilSquare_Classic>
            <Monster EventLevel="0" MapNumber="9"><Spawn Index="2" Distance="4" StartX="5" StartY="5" EndX="15"
                EndY="15" Dir="1" Count="2" /></Monster></DevilSquare_Classic>)"));
    }
    void TearDown() override
    {
        g_DevilSquare = CDevilSquare();
        g_EventMapPointIntegration = EventMapPointIntegration();
        ScheduledEventTest::TearDown();
    }
    static std::string Settings(const std::string& maxPlayers = "10", const std::string& schedule =
                                                                          "<Start Hour=\"20\" Minute=\"0\" />")
    {
        return R"(<DevilSquare_Classic Enable="1" MaxPlayerPerRoom=")" + maxPlayers + R"(">
            <Time Close="3" ToOpen="1" PlayDuration="1" />
            <Schedule>)" + schedule + R"(</Schedule>
            <MonsterAppearanceSettings><Square Level="0" MonsterIndex="3" SpawnStartTime="0" SpawnEndTime="1" />
            </MonsterAppearanceSettings>
            <RankingBonusSettings><Square Level="0" RankingPlace="0" ExpBonus="500" ZenBonus="1000" />
                <Square Level="0" RankingPlace="1" ExpBonus="300" ZenBonus="600" />
                <Square Level="0" RankingPlace="2" ExpBonus="200" ZenBonus="400" />
                <Square Level="0" RankingPlace="3" ExpBonus="100" ZenBonus="200" />
                <Square Level="0" RankingPlace="4" ExpBonus="1" ZenBonus="1" /></RankingBonusSettings>
            <RewardExpSettings><Square Level="0" Multiplier="1.5" /></RewardExpSettings>
            <EntryLevel><Square Level="0" MinLevel="15" MaxLevel="130" GateNumber="58" />
                <Square Level="1" MinLevel="131" MaxLevel="180" />
                <Square Level="6" MinLevel="401" MaxLevel="MAX" GateNumber="270" />
                <Square Level="9" MinLevel="1" MaxLevel="2" /></EntryLevel>
            </DevilSquare_Classic>)";
    }
    // A user of the level holding the item at inventory position 0 (the request names it as 12).
    OBJECT_DATA& Player(int index, const char* name, int level, int code = ItemCode(14, 19), int itemLevel = 1,
                        float durability = 1)
    {
        OBJECT_DATA& u = User(index, name, 0, 10, 10);
        u.Level = static_cast<int16_t>(level);
        CItem& ticket = u.pInventory[0];
        ticket.m_Code = static_cast<int16_t>(code);
        ticket.m_Level = static_cast<int16_t>(itemLevel);
        ticket.m_Durability = durability;
        return u;
    }
    void Enter(int index, int square = 0)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0x90, static_cast<uint8_t>(square), 12};
        CGDevilSquareEntryRecv(frame, sizeof(frame), index);
    }
    std::vector<std::vector<uint8_t>> Answers(int index) { return FramesTo(index, 0xC1, 0x90); }
    // A devil square of the sample settings, open, and nothing sent yet.
    void OpenAfresh()
    {
        g_DevilSquare = CDevilSquare();
        g_DevilSquare.LoadEventSettings(Write("DevilSquare.xml", Settings()));
        g_DevilSquare.State = DS_STATE_OPEN;
        ClearSent();
    }
    // Init at 19:59:50: a minute is left before the 20:00 opening; the countdown runs it out.
    void Open()
    {
        g_DevilSquare.Init();
        ASSERT_EQ(g_DevilSquare.State, DS_STATE_CLOSED);
        Seconds(g_DevilSquare, 61);
        ASSERT_EQ(g_DevilSquare.State, DS_STATE_OPEN);
    }
};

TEST_F(DevilSquareTest, TheSettingsFileFillsTheSquareTablesAndLeavesOutRowsOutsideThem)
{
    const CDevilSquare& d = g_DevilSquare;
    EXPECT_EQ(d.DevilSquareEnable, 1);
    EXPECT_EQ(d.MaxEnterCount, 4); // absent
    EXPECT_EQ(d.ToOpen, 1);
    // The multiplier acts on the zen of places 0 to 3 just read; the experience stays.
    EXPECT_EQ(d.Grounds[0].Places[0].ZenBonus, 1500);
    EXPECT_EQ(d.Grounds[0].Places[3].ZenBonus, 300);
    EXPECT_EQ(d.Grounds[0].Places[3].ExpBonus, 100);
    EXPECT_TRUE(Logged("[DevilSquare] RankingPlace 4 of square 0 ignored (0-3)"));
    EXPECT_TRUE(Logged("[DevilSquare] EntryLevel row of square 9 ignored (0-6)"));
    EXPECT_EQ(d.EntryLevels[6].MaxLevel, 820); // "MAX"
    EXPECT_EQ(d.EntryLevels[1].GateNumber, 0);
    EXPECT_EQ(d.SpotCount[0], 1);
    EXPECT_EQ(d.Spots[0][0].Count, 2);

    // A square number above 6 stops the file at that row: what came before stays.
    g_DevilSquare.LoadEventSettings(Write("DevilSquare.xml", R"(<DevilSquare_Classic Enable="1">
        <MonsterAppearanceSettings><Square Level="0" MonsterIndex="3" /><Square Level="7" MonsterIndex="2" />
        <Square Level="1" MonsterIndex="2" /></MonsterAppearanceSettings></DevilSquare_Classic>)"));
    EXPECT_EQ(g_DevilSquare.Grounds[0].MonsterAppearances[0].Class, 3);
    EXPECT_EQ(g_DevilSquare.Grounds[1].MonsterAppearances[0].Class, -1);

    // Eleven spawn rows of one square: ten are kept.
    std::string rows;
    for (int i = 0; i < 11; ++i)
        rows += R"(<Spawn Index="2" StartX="5" StartY="5" EndX="6" EndY="6" Count="1" />)";
    g_DevilSquare.LoadMonsterList(Write("DevilSquare_Monsters.xml", R"(<DevilSquare_Classic><Monster EventLevel="2"
        MapNumber="9">)" + rows + "</Monster></DevilSquare_Classic>"));
    EXPECT_EQ(g_DevilSquare.SpotCount[2], DEVIL_SQUARE_SPOTS);
    EXPECT_TRUE(Logged("[DevilSquare][LoadMonster] Monster Count Invalid"));

    Switch(EVENT_SWITCH_DEVIL_SQUARE, 0);
    g_DevilSquare.Init();
    EXPECT_EQ(g_DevilSquare.State, DS_STATE_OFF);
    EXPECT_EQ(g_DevilSquare.DevilSquareEnable, 0);
}

TEST_F(DevilSquareTest, TheNextOpeningIsTheFirstLaterStartOrTomorrowsFirst)
{
    struct Case
    {
        const char* name;
        int hour;
        int minute;
        std::string schedule;
        int minutes;
    };
    const auto row = [](int h, int m) {
        return "<Start Hour=\"" + std::to_string(h) + "\" Minute=\"" + std::to_string(m) + "\" />";
    };
    const Case cases[] = {
        {"later today", 19, 30, row(8, 0) + row(20, 0), 30},
        {"the current minute does not count", 20, 0, row(20, 0) + row(22, 15), 135},
        {"tomorrow's first", 23, 0, row(20, 0) + row(8, 0), 540},
        {"equal starts count once", 7, 0, row(8, 0) + row(8, 0), 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetClock(platform::MakeLocalTime(2026, 12, 26, c.hour, c.minute, 20));
        g_DevilSquare.LoadEventSettings(Write("DevilSquare.xml", Settings("10", c.schedule)));
        g_DevilSquare.RemainMinutes = -1;
        g_DevilSquare.SyncStartTime();
        EXPECT_EQ(g_DevilSquare.RemainMinutes, c.minutes);
    }
    // Without a schedule the squares open Close minutes after each close.
    g_DevilSquare.LoadEventSettings(Write("DevilSquare.xml", Settings("10", "")));
    g_DevilSquare.Init();
    EXPECT_EQ(g_DevilSquare.RemainMinutes, 3);
    EXPECT_EQ(g_DevilSquare.GetRemainTime(), 3);
}

TEST_F(DevilSquareTest, TheEntryRequestAnswersEachRefusalWithItsCode)
{
    struct Case
    {
        const char* name;
        int square;
        int code;
        int itemLevel;
        int level;
        int pk;
        bool open;
        std::vector<std::vector<uint8_t>> answers;
    };
    const Case cases[] = {
        {"an outlaw", 0, ItemCode(14, 19), 1, 60, 5, true, {{0xC1, 0x04, 0x90, 6}}},
        {"square 8", 7, ItemCode(14, 19), 1, 60, 0, true, {{0xC1, 0x04, 0x90, 1}}},
        {"not open", 0, ItemCode(14, 19), 1, 60, 0, false, {{0xC1, 0x04, 0x90, 2}}},
        {"no invitation", 0, ItemCode(14, 1), 0, 60, 0, true, {{0xC1, 0x04, 0x90, 1}}},
        {"an invitation of square 3", 0, ItemCode(14, 19), 3, 60, 0, true, {{0xC1, 0x04, 0x90, 1}}},
        {"too strong for square 1", 0, ItemCode(14, 19), 0, 150, 0, true, {{0xC1, 0x04, 0x90, 3}}},
        {"too weak for square 2", 1, ItemCode(14, 19), 0, 60, 0, true, {{0xC1, 0x04, 0x90, 4}}},
        {"no square for the level", 0, ItemCode(14, 19), 0, 300, 0, true, {}},
        {"a spent ticket with uses", 0, ItemCode(13, 46), 0, 60, 0, true, {{0xC1, 0x04, 0x90, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_DevilSquare.State = c.open ? DS_STATE_OPEN : DS_STATE_CLOSED;
        ClearSent();
        OBJECT_DATA& u = Player(kFirstUser, "Ayla", c.level, c.code, c.itemLevel, c.code == ItemCode(13, 46) ? 0 : 1);
        u.PkLevel = static_cast<uint8_t>(c.pk);
        Enter(kFirstUser, c.square);
        EXPECT_EQ(Answers(kFirstUser), c.answers);
        EXPECT_EQ(g_DevilSquare.Grounds[0].UserCount + g_DevilSquare.Grounds[1].UserCount, 0);
        EXPECT_TRUE(u.pInventory[0].IsItem());
    }
}

TEST_F(DevilSquareTest, TheDailyLimitRefusesAtItsCountAndAsksAgainForCountsNotYetLoaded)
{
    g_EventMapPointIntegration.Enable = 1;
    g_EventMapPointIntegration.DevilSquare = EventMapLimit{1, 2};
    const struct
    {
        const char* name;
        uint8_t loaded;
        uint8_t count;
        std::vector<std::vector<uint8_t>> answers;
        bool asked;
    } cases[] = {
        {"counts not yet loaded", 0, 0, {{0xC1, 0x04, 0x90, 7}}, true},
        {"at the limit", 1, 2, {{0xC1, 0x04, 0x90, 8}}, false},
        {"below the limit", 1, 1, {{0xC1, 0x04, 0x90, 0}}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenAfresh();
        const char* asking = "[Get_EventMapEnterCount] [EnterCountLimit] Acc:[Ayla],Name:[Ayla]";
        const int before = LoggedCount(asking);
        OBJECT_DATA& u = Player(kFirstUser, "Ayla", 60);
        u.EnterCount.Loaded = c.loaded;
        u.EnterCount.DevilSquare = c.count;
        Enter(kFirstUser);
        EXPECT_EQ(Answers(kFirstUser), c.answers);
        EXPECT_EQ(LoggedCount(asking) - before, c.asked ? 1 : 0);
        EXPECT_EQ(u.pInventory[0].IsItem(), c.answers[0][3] != 0);
    }
}

TEST_F(DevilSquareTest, InvitationsAreUsedUpAndTheTicketWithUsesLosesOne)
{
    struct Case
    {
        const char* name;
        int asked;
        int code;
        int itemLevel;
        float durability;
        std::vector<std::vector<uint8_t>> answers;
        bool left;
    };
    const Case cases[] = {
        {"an invitation of square 1", 0, ItemCode(14, 19), 1, 1, {{0xC1, 0x04, 0x90, 0}}, false},
        {"level 10 goes by the level, whatever was asked", 3, ItemCode(14, 19), 10, 1, {{0xC1, 0x04, 0x90, 0}}, false},
        {"a ticket with three uses keeps two and sends no answer", 2, ItemCode(13, 46), 0, 3, {}, true},
        {"a ticket's last use", 0, ItemCode(13, 46), 0, 1, {{0xC1, 0x04, 0x90, 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenAfresh();
        OBJECT_DATA& u = Player(kFirstUser, "Ayla", 60, c.code, c.itemLevel, c.durability);
        u.DevilSquareScore = 9;
        Enter(kFirstUser, c.asked);
        EXPECT_EQ(Answers(kFirstUser), c.answers);
        EXPECT_EQ(u.pInventory[0].IsItem(), c.left);
        if (c.left)
        {
            EXPECT_EQ(u.pInventory[0].m_Durability, 2.0f);
            EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x2A).size(), 1u);
        }
        EXPECT_EQ(g_DevilSquare.Grounds[0].UserCount, 1);
        EXPECT_EQ(u.EventByte, 0);
        EXPECT_EQ(u.DevilSquareScore, 0);
        EXPECT_EQ(u.DevilSquareInvitation, 1);
    }
    // The full check counts the square asked for.
    g_DevilSquare.LoadEventSettings(Write("DevilSquare.xml", Settings("1")));
    g_DevilSquare.Grounds[0].UserCount = 1;
    ClearSent();
    Player(kFirstUser + 1, "Bren", 60);
    Enter(kFirstUser + 1);
    EXPECT_EQ(Answers(kFirstUser + 1), (std::vector<std::vector<uint8_t>>{{0xC1, 0x04, 0x90, 5}}));
}

TEST_F(DevilSquareTest, SmallSquaresRewardRankThreeAsPlaceThreeButShowPlaceTwo)
{
    struct Case
    {
        int rank;
        int count;
        int reward;
        int table;
    };
    const Case cases[] = {{1, 6, 0, 0}, {2, 6, 1, 1}, {3, 6, 3, 2}, {6, 6, 3, 3}, {1, 10, 0, 0},
                          {2, 10, 1, 1}, {3, 10, 1, 1}, {4, 10, 2, 2}, {5, 10, 2, 2}, {6, 10, 3, 3}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(DevilSquareRewardPlace(c.rank, c.count), c.reward) << c.rank << "/" << c.count;
        EXPECT_EQ(DevilSquareTablePlace(c.rank, c.count), c.table) << c.rank << "/" << c.count;
    }
}

TEST_F(DevilSquareTest, TheLatestAttackerScoresAndOnlyTheHigherSquaresGiveADeathBonus)
{
    OBJECT_DATA& first = User(kFirstUser, "First", kMap, 10, 10);
    OBJECT_DATA& last = User(kFirstUser + 1, "Last", kMap, 11, 10);
    first.EventByte = last.EventByte = 1;
    OBJECT_DATA& m = Monster(0, 2, kMap, 12, 10);
    m.Level = 30;
    m.MaxLife = 100;
    gObjMonsterSetHitDamage(&m, first.m_Index, 90);
    Advance(500);
    gObjMonsterSetHitDamage(&m, last.m_Index, 10);
    g_DevilSquare.AddKillScore(&m);
    EXPECT_EQ(first.DevilSquareScore, 0);
    EXPECT_EQ(last.DevilSquareScore, 2 * 3); // (square + 1) x (10 / 100 x 30)

    struct Case
    {
        uint8_t square;
        int score;
    };
    const Case cases[] = {{0, 5}, {1, 5}, {2, 6}, {3, 9}};
    for (const Case& c : cases)
    {
        OBJECT_DATA& u = User(kFirstUser + 2, "Dies", kMap, 10, 10);
        u.Class = 1;
        u.EventByte = c.square;
        u.DevilSquareScore = 5;
        g_DevilSquare.UserDie(u);
        EXPECT_TRUE(Logged("[DevilSquare] Dead [Dies][Dies][0][" + std::to_string(c.score) + "]")) << +c.square;
        EXPECT_EQ(u.DevilSquareScore, 0);
    }
}

TEST_F(DevilSquareTest, AGameOpensPlaysAndRanksTheSquareWithItsMessage)
{
    Open();
    EXPECT_EQ(g_DevilSquare.GetRemainTime(), 0);
    OBJECT_DATA& a = Player(kFirstUser, "Ayla", 60);
    OBJECT_DATA& b = Player(kFirstUser + 1, "Bren", 61, ItemCode(14, 19), 0);
    Enter(kFirstUser);
    Enter(kFirstUser + 1);
    // The gate table is not loaded here: the entered users are put inside by hand.
    Place(a, kMap, 10, 10);
    Place(b, kMap, 11, 11);
    EXPECT_EQ(g_DevilSquare.Grounds[0].UserCount, 2);

    Seconds(g_DevilSquare, 61);
    ASSERT_EQ(g_DevilSquare.State, DS_STATE_PLAYING);
    EXPECT_TRUE(Logged("[Devil Square] (1) Devil Square Quest Start (UserCount:2)"));
    int placed = 0;
    for (int i = 0; i < gConfigread.MonsterCount; ++i)
        if (gObj[i].Connected > PLAYER_EMPTY && gObj[i].MapNumber == kMap)
        {
            ++placed;
            EXPECT_EQ(gObj[i].PosNum, 0);
            EXPECT_EQ(gObj[i].Class, 2);
        }
    EXPECT_EQ(placed, 2);
    a.DevilSquareScore = 7;
    b.DevilSquareScore = 12;
    const int64_t zenBefore = a.Money;
    ClearSent();

    Seconds(g_DevilSquare, 61);
    ASSERT_EQ(g_DevilSquare.State, DS_STATE_CLOSED);
    EXPECT_TRUE(Logged("[DevilSquare] Close"));
    EXPECT_EQ(g_DevilSquare.Grounds[0].UserCount, 0);
    // Bren ranks first (place 0: 500 experience, 1500 zen), Ayla second (place 1: 300, 900).
    const auto entry = [](const char* name, int score, int exp, int zen) {
        std::vector<uint8_t> e(24, 0);
        std::memcpy(e.data(), name, std::strlen(name));
        std::memcpy(e.data() + 12, &score, 4);
        std::memcpy(e.data() + 16, &exp, 4);
        std::memcpy(e.data() + 20, &zen, 4);
        return e;
    };
    std::vector<uint8_t> expected = {0xC1, 5 + 24 * 3, 0x93, 2, 3};
    for (const auto& e : {entry("Ayla", 7, 300, 900), entry("Bren", 12, 500, 1500), entry("Ayla", 7, 300, 900)})
        expected.insert(expected.end(), e.begin(), e.end());
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0x93), (std::vector<std::vector<uint8_t>>{expected}));
    EXPECT_EQ(a.Money, zenBefore + 900);
    EXPECT_EQ(a.DevilSquareScore, 0);
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0x93).at(0)[3], 1);
    EXPECT_EQ(g_DevilSquare.RemainMinutes, 23 * 60 + 58);
}
} // namespace
