// The Nixie lake boss zone of map 113: its run on a set clock, the entry checks and the entry of one player or
// a party with its invitation, the ice breath's hit reports, and the boss's life triggers and instant death.
#include "tests/world/events/boss_zone_fixture.h"
#include "world/events/world/nixies_lake.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/handlers/client/nixies_lake_requests.h"
#include "world/wire/client/party.h"

namespace
{
constexpr int kMap = 113;
constexpr int kSealPos = 12;

class NixiesTest : public BossZoneTest
{
protected:
    void SetUp() override
    {
        BossZoneTest::SetUp();
        LoadMonsters(MonsterRow(746, "Warden", R"(HP="1000")") + MonsterRow(747, "Stone") + MonsterRow(2, "Hound"));
        Switch(EVENT_SWITCH_NIXIE_LAKE, 1);
        Reset();
    }
    void TearDown() override
    {
        Reset();
        gParty.ClearForTest();
        BossZoneTest::TearDown();
    }
    static void Reset()
    {
        CNixiesLakeBossZone& z = g_NixiesLakeBossZone;
        DeleteEventObject(z.ObjectIndex);
        z.SendInviteResult(0);
        z.Enable = z.ZoneActive = 0;
        z.State = z.SecondsLeft = 0;
        z.EntryState = NIXIE_ENTRY_CLOSED;
        z.Schedule.clear();
        CNixiesLakeBoss::ResetBossRecord();
    }
    // A player on map 113 near the zone, with a seal of that durability (0: none).
    OBJECT_DATA& Player(int slot, const char* name, int x, int y, int seal)
    {
        OBJECT_DATA& o = User(kUser + slot, name, kMap, x, y);
        o.DBNumber = 100 + slot;
        if (seal > 0)
        {
            o.pInventory[kSealPos].m_Code = ItemCode(14, 390);
            o.pInventory[kSealPos].m_Durability = static_cast<float>(seal);
        }
        return o;
    }
    void Party(int number, std::array<int, 5> members)
    {
        gParty.SetMembersForTest(number, members);
        for (const int m : members)
            if (m >= 0)
                gObj[m].PartyNumber = number;
    }
    void Request(int index, uint8_t sub, std::vector<uint8_t> body = {})
    {
        std::vector<uint8_t> frame = {0xC1, 0, 0x76, sub};
        frame.insert(frame.end(), body.begin(), body.end());
        frame[1] = static_cast<uint8_t>(frame.size());
        const int length = static_cast<int>(frame.size());
        switch (sub)
        {
        case 0x01:
            CGNixiesEnterCheckRecv(frame.data(), length, index);
            break;
        case 0x02:
            CGNixiesConfirmEnterRecv(frame.data(), length, index);
            break;
        case 0x03:
            CGNixiesInviteAnswerRecv(frame.data(), length, index);
            break;
        default:
            CGNixiesIceBreathHitRecv(frame.data(), length, index);
            break;
        }
    }
    static std::vector<uint8_t> Answer(uint8_t sub, uint8_t value) { return {0xC1, 5, 0x76, sub, value}; }
    // The zone open for entry with the boss up.
    int OpenZone()
    {
        CNixiesLakeBossZone& z = g_NixiesLakeBossZone;
        SetClock(platform::MakeLocalTime(2026, 12, 26, 19, 59, 50));
        z.LoadData(Write("NixieLake.xml", "<NixBossEvent Enable=\"1\" EventTime=\"2\"><Schedule>" +
                                              TimeRow("Time", 20, 0, 0) + "</Schedule></NixBossEvent>"));
        z.Init();
        Seconds(z, 10);
        return z.ObjectIndex;
    }
};

TEST_F(NixiesTest, TheRunPutsTheBossUpAtItsStartAndTakesItDownAtTheEnd)
{
    const OBJECT_DATA& player = User(kUser, "Aldric", 0, 130, 130);
    const int boss = OpenZone();
    CNixiesLakeBossZone& z = g_NixiesLakeBossZone;
    ASSERT_GE(boss, 0);
    EXPECT_EQ(
        std::make_tuple(gObj[boss].Class, gObj[boss].MapNumber.Value(), gObj[boss].X.Value(), gObj[boss].Y.Value()),
        std::make_tuple(uint16_t{746}, uint16_t{kMap}, int16_t{30}, int16_t{218}));
    EXPECT_EQ(z.ZoneActive, 1);
    EXPECT_EQ(z.EntryState, NIXIE_ENTRY_OPEN);
    EXPECT_EQ(NoticesTo(player.m_Index), std::vector<std::string>{"The warden rises."});

    Seconds(z, 120);
    EXPECT_EQ(NoticesTo(player.m_Index), (std::vector<std::string>{"The warden rises.", "The warden sinks."}));
    EXPECT_EQ(z.ZoneActive, 0);
    EXPECT_EQ(z.ObjectIndex, -1);
    EXPECT_NE(gObj[boss].Connected, PLAYER_PLAYING);
    EXPECT_EQ(z.EntryState, NIXIE_ENTRY_OPEN) << "the end of a run leaves the entry state";
}

TEST_F(NixiesTest, TheEntryCheckAnswersTheFirstRuleThatApplies)
{
    struct Case
    {
        const char* name;
        int map;
        int seal;
        int entry;
        bool partyMember;
        bool farMember;
        uint8_t result;
    };
    const Case cases[] = {
        {"a player with a seal", kMap, 1, NIXIE_ENTRY_OPEN, false, false, 0},
        {"not on map 113", 0, 1, NIXIE_ENTRY_OPEN, false, false, 255},
        {"no boss up", kMap, 1, NIXIE_ENTRY_CLOSED, false, false, 2},
        {"the zone is taken", kMap, 1, NIXIE_ENTRY_TAKEN, false, false, 1},
        {"alone without a seal", kMap, 0, NIXIE_ENTRY_OPEN, false, false, 3},
        {"a member asks for the party", kMap, 1, NIXIE_ENTRY_OPEN, true, false, 5},
        {"a member 13 cells from the leader", kMap, 1, NIXIE_ENTRY_OPEN, false, true, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gParty.ClearForTest();
        ClearSent();
        OBJECT_DATA& asker = User(kUser, "Aldric", c.map, 30, 210);
        asker.DBNumber = 100;
        if (c.seal > 0)
        {
            asker.pInventory[kSealPos].m_Code = ItemCode(14, 390);
            asker.pInventory[kSealPos].m_Durability = 1;
        }
        g_NixiesLakeBossZone.EntryState = static_cast<uint8_t>(c.entry);
        if (c.partyMember || c.farMember)
        {
            Player(1, "Brenna", c.farMember ? 43 : 31, 210, 1);
            Party(1, c.partyMember ? std::array<int, 5>{kUser + 1, kUser, -1, -1, -1}
                                   : std::array<int, 5>{kUser, kUser + 1, -1, -1, -1});
        }
        Request(kUser, 0x01);
        EXPECT_EQ(SubsTo(kUser, 0x76, 0x01), std::vector<std::vector<uint8_t>>{Answer(0x01, c.result)});
    }
    // A member without a seal answers 4 for the leader.
    gParty.ClearForTest();
    ClearSent();
    g_NixiesLakeBossZone.EntryState = NIXIE_ENTRY_OPEN;
    Player(0, "Aldric", 30, 210, 1);
    OBJECT_DATA& bare = Player(1, "Brenna", 31, 210, 0);
    bare.pInventory[kSealPos] = CItem();
    Party(1, {kUser, kUser + 1, -1, -1, -1});
    Request(kUser, 0x01);
    EXPECT_EQ(SubsTo(kUser, 0x76, 0x01), std::vector<std::vector<uint8_t>>{Answer(0x01, 4)});
}

TEST_F(NixiesTest, APlayerAloneEntersThroughTheGateAndUsesOneUnitOfTheSeal)
{
    OpenZone();
    OBJECT_DATA& player = Player(0, "Aldric", 30, 245, 2);
    Request(kUser, 0x02);
    EXPECT_EQ(SubsTo(kUser, 0x76, 0x02), std::vector<std::vector<uint8_t>>{Answer(0x02, 0)});
    EXPECT_EQ(FramesTo(kUser, 0xC1, 0x2A), (std::vector<std::vector<uint8_t>>{{0xC1, 6, 0x2A, kSealPos, 1, 0}}));
    EXPECT_TRUE(InNixieZoneBox(player.X, player.Y));
    EXPECT_EQ(g_NixiesLakeBossZone.EntryState, NIXIE_ENTRY_TAKEN);

    // The last unit empties the position.
    g_NixiesLakeBossZone.EntryState = NIXIE_ENTRY_OPEN;
    player.RegenOk = 0;
    player.STATE = OBJ_STATE_PRESENT;
    ClearSent();
    Request(kUser, 0x02);
    EXPECT_EQ(FramesTo(kUser, 0xC1, 0x28), (std::vector<std::vector<uint8_t>>{{0xC1, 5, 0x28, kSealPos, 1}}));
    EXPECT_FALSE(player.pInventory[kSealPos].IsItem());

    // Without a seal: 255, and the zone stays open for the next.
    g_NixiesLakeBossZone.EntryState = NIXIE_ENTRY_OPEN;
    ClearSent();
    Request(kUser, 0x02);
    EXPECT_EQ(SubsTo(kUser, 0x76, 0x02), std::vector<std::vector<uint8_t>>{Answer(0x02, 255)});
    EXPECT_EQ(g_NixiesLakeBossZone.EntryState, NIXIE_ENTRY_OPEN);
}

TEST_F(NixiesTest, APartyEntersOnlyWhenItsOwnMembersAllAccept)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, uint8_t>> answers; // slot, byte 4
        int waitMs;
        uint8_t result; // 255: no result yet
        bool moved;
    };
    const Case cases[] = {
        {"both members accept", {{1, 1}, {2, 1}}, 0, 1, true},
        {"one refusal", {{1, 1}, {2, 0}}, 0, 0, false},
        {"silence for 60 seconds", {{1, 1}}, 60000, 2, false},
        // An outsider's answers and a member's second acceptance count for nothing.
        {"an outsider accepts for the party", {{1, 1}, {3, 1}, {1, 1}}, 0, 255, false},
        {"an outsider refuses for the party", {{3, 0}}, 0, 255, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        gParty.ClearForTest();
        for (int slot = 0; slot < 4; ++slot)
            Player(slot, std::string("P" + std::to_string(slot)).c_str(), 30 + slot, 245, 3);
        OpenZone();
        Party(1, {kUser, kUser + 1, kUser + 2, -1, -1});
        ClearSent();
        Request(kUser, 0x02);
        ASSERT_EQ(SubsTo(kUser, 0x76, 0x02), std::vector<std::vector<uint8_t>>{Answer(0x02, 1)});
        EXPECT_EQ(SubsTo(kUser + 1, 0x76, 0x03), (std::vector<std::vector<uint8_t>>{{0xC1, 4, 0x76, 0x03}}));
        EXPECT_EQ(SubsTo(kUser + 2, 0x76, 0x03).size(), 1u);
        EXPECT_TRUE(SubsTo(kUser + 3, 0x76, 0x03).empty());
        // While the invitation runs another player is told the zone is asked for.
        ClearSent();
        Request(kUser + 3, 0x01);
        EXPECT_EQ(SubsTo(kUser + 3, 0x76, 0x01), std::vector<std::vector<uint8_t>>{Answer(0x01, 1)});
        for (const auto& [slot, answer] : c.answers)
            Request(kUser + slot, 0x03, {answer});
        if (c.waitMs > 0)
        {
            Advance(static_cast<uint64_t>(c.waitMs));
            g_NixiesLakeBossZone.Run();
        }
        for (int slot = 0; slot < 3; ++slot)
        {
            const auto results = SubsTo(kUser + slot, 0x76, 0x04);
            if (c.result == 255)
            {
                EXPECT_TRUE(results.empty());
            }
            else
            {
                EXPECT_EQ(results, std::vector<std::vector<uint8_t>>{Answer(0x04, c.result)});
            }
            EXPECT_EQ(InNixieZoneBox(gObj[kUser + slot].X, gObj[kUser + slot].Y), c.moved);
        }
        EXPECT_TRUE(SubsTo(kUser + 3, 0x76, 0x04).empty());
        if (c.result == 255)
        {
            EXPECT_TRUE(Logged("[NixiesLake][EnterBossZone] Refused an invitation answer from outside it. [" +
                               std::to_string(kUser + 3) + "][P3]"));
        }
    }
}

TEST_F(NixiesTest, AHitReportIsCheckedAndShownAsTheServerBuildsIt)
{
    const int boss = OpenZone();
    ASSERT_GE(boss, 0);
    OBJECT_DATA& target = Player(0, "Aldric", 30, 215, 0);
    OBJECT_DATA& watcher = Player(1, "Brenna", 31, 215, 0);
    Player(2, "Cedric", 30, 245, 0);
    SeeEachOther(kUser, kUser + 1);
    target.Life = target.MaxLife = 1000;
    CNixiesLakeBoss::SkillIceBreath(boss, kUser);
    ASSERT_TRUE(g_NixiesLakeBoss.BreathActive);
    const uint8_t lo = static_cast<uint8_t>(boss & 0xFF);
    const uint8_t hi = static_cast<uint8_t>(boss >> 8);
    const std::vector<uint8_t> relay = {0xC1, 6, 0x76, 0x10, lo, hi};

    struct Case
    {
        const char* name;
        int reporter;
        std::vector<uint8_t> body;
        bool shown;
    };
    const Case cases[] = {
        // Trailing bytes the client added are not passed on.
        {"a report naming the boss, with bytes after it", kUser, {lo, hi, 0xEE, 0xEE, 0xEE}, true},
        {"a report naming another object", kUser, {static_cast<uint8_t>(kUser), 0}, false},
        {"a report from outside the zone", kUser + 2, {lo, hi}, false},
        {"a report too short to name anything", kUser, {lo}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearSent();
        Request(c.reporter, 0x10, c.body);
        const auto toReporter = SubsTo(c.reporter, 0x76, 0x10);
        const auto toWatcher = SubsTo(watcher.m_Index, 0x76, 0x10);
        if (c.shown)
        {
            EXPECT_EQ(toReporter, std::vector<std::vector<uint8_t>>{relay});
            EXPECT_EQ(toWatcher, std::vector<std::vector<uint8_t>>{relay});
        }
        else
        {
            EXPECT_TRUE(toReporter.empty());
            EXPECT_TRUE(toWatcher.empty());
        }
    }
    EXPECT_EQ(LoggedCount("[NixiesBoss][ApplyDebuff] hit report refused"), 2);
}

TEST_F(NixiesTest, TheLifeStepsFireTheSafeSquaresBeforeTheKnowledgeAbsorb)
{
    struct Case
    {
        const char* name;
        int lifePercent;
        bool safe;
        bool immune;
    };
    const Case cases[] = {
        {"85 percent: knowledge absorb", 85, false, true},
        {"75 percent: the safe squares first", 75, true, false},
        {"95 percent: nothing", 95, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        const int boss = OpenZone();
        ASSERT_GE(boss, 0);
        const OBJECT_DATA& player = Player(0, "Aldric", 30, 215, 0);
        ClearSent();
        gObj[boss].Life = gObj[boss].MaxLife * c.lifePercent / 100;
        CNixiesLakeBoss::Attack(boss, kUser);
        EXPECT_EQ(g_NixiesLakeBoss.SafeActive != 0, c.safe);
        EXPECT_EQ(g_NixiesLakeBoss.Immune != 0, c.immune);
        EXPECT_EQ(SubsTo(player.m_Index, 0x76, 0x06).size(), c.safe ? 1u : 0u);
        if (c.immune)
        {
            EXPECT_EQ(SubsTo(player.m_Index, 0x76, 0x08), std::vector<std::vector<uint8_t>>{Answer(0x08, 1)});
            EXPECT_EQ(MonstersOf(747, kMap).size(), 2u);
            EXPECT_EQ(g_NixiesLakeBoss.StoneCount, 2);
        }
    }
}

TEST_F(NixiesTest, InstantDeathSparesWhoStandsInLineWithASafeSquare)
{
    const int boss = OpenZone();
    ASSERT_GE(boss, 0);
    g_NixiesLakeBoss.SafeActive = 1;
    g_NixiesLakeBoss.SafeSquares[0] = {0, 25, 210, -1};
    g_NixiesLakeBoss.SafeSquares[1] = {0, 20, 220, -1};
    g_NixiesLakeBoss.SafeSquares[2] = {0, 30, 228, -1};
    OBJECT_DATA& inLine = Player(0, "Aldric", 25, 233, 0);
    OBJECT_DATA& diagonal = Player(1, "Brenna", 33, 231, 0);
    inLine.Life = diagonal.Life = 500;
    CNixiesLakeBoss::ApplyDebuffInstanceDeath(boss, kUser);
    EXPECT_GT(inLine.Life, 0);
    EXPECT_EQ(diagonal.Life, 0);
    EXPECT_TRUE(Logged("[NixiesBoss][ApplyDebuff] Instance Death. Target : [" + std::to_string(kUser + 1) + "][Brenna]"));
    EXPECT_EQ(SubsTo(inLine.m_Index, 0x76, 0x06),
              (std::vector<std::vector<uint8_t>>{{0xC1, 11, 0x76, 0x06, 1, 25, 210, 20, 220, 30, 228}}));
    EXPECT_EQ(g_NixiesLakeBoss.SafeActive, 0);
}

// Once the time is up, a user's minute check sends out exactly the playing users inside the zone box of map
// 113 (each with the time-out sub); with time left, or with nobody inside, it moves nobody.
TEST_F(NixiesTest, TheMinuteCheckSendsOutOnlyThePlayingUsersInsideTheZone)
{
    struct Case
    {
        const char* name;
        int secondsLeft;
        bool moved[4]; // inside, on the box's corner, outside the box, inside but not playing
    };
    const Case cases[] = {
        {"time_up", 0, {true, true, false, false}},
        {"time_left", 1, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const struct
        {
            int x, y;
        } spots[4] = {{30, 220}, {47, 236}, {48, 220}, {20, 210}};
        for (int i = 0; i < 4; ++i)
            Player(i, "Someone", spots[i].x, spots[i].y, 0);
        User(kUser + 4, "Elsewhere", 0, 30, 220); // the zone's cells on another map
        gObj[kUser + 3].Connected = PLAYER_LOGGED;
        g_NixiesLakeBossZone.SecondsLeft = c.secondsLeft;
        EXPECT_TRUE(g_NixiesLakeBossZone.IsAnyUserInZone());
        ClearSent();
        g_NixiesLakeBossZone.LeaveBossZone();
        for (int i = 0; i < 4; ++i)
        {
            const OBJECT_DATA& o = gObj[kUser + i];
            EXPECT_EQ(o.X != spots[i].x || o.Y != spots[i].y, c.moved[i]) << "user " << i;
            EXPECT_EQ(SubsTo(kUser + i, 0x76, 0x09).size(), c.moved[i] ? 1u : 0u) << "user " << i;
        }
        EXPECT_EQ(gObj[kUser + 4].X, 30);
        EXPECT_EQ(g_NixiesLakeBossZone.IsAnyUserInZone(), !c.moved[0]);
    }
}
}
