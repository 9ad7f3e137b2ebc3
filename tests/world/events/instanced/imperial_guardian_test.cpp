// The imperial guardian on a set clock (Saturday 2026-12-26): the entry's refusals and tickets, a party's run
// through the three weekday zones to the reward, the gates' cells, and the faults of the zone resets.
#include "tests/world/events/scheduled_event_fixture.h"
#include "tests/world/objects/terrain_fixture.h"
#include "tests/world/store_reset.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/player_records.h"
#include "world/wire/client/party.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
constexpr int kZoneMap = 69;
constexpr int kBag = 12;

class ImperialGuardianTest : public ScheduledEventTest
{
protected:
    static constexpr int kLeader = kFirstUser;
    static constexpr int kMember = kFirstUser + 1;

    void SetUp() override
    {
        ScheduledEventTest::SetUp();
        folder_ = gConfigread.DataFolder();
        gConfigread.SetDataFolder(files_.File(""));
        Switch(EVENT_SWITCH_IMPERIAL_GUARDIAN, 1);
        for (int map = kZoneMap; map <= kZoneMap + 3; ++map)
            ASSERT_TRUE(TerrainFile().LoadInto(MapC[map], dir_, map, "zone" + std::to_string(map) + ".att"));
        LoadMonsters(MonsterRow(514, "Soldier") + MonsterRow(524, "IronGate", "Attribute=\"0\"") +
                     MonsterRow(526, "Statue", "Attribute=\"0\""));
        gParty.AllocPartyArray();
        savedLevels_ = gLevelExperience;
        for (int level = 0; level <= MAX_CHARACTER_LEVEL; ++level)
            gLevelExperience[level] = static_cast<uint32_t>(level) * 1000;
        Load(Spawns(""));
    }
    void TearDown() override
    {
        Load("<ImperialGuardian />"); // the zones' objects leave the world with their lists
        RebuildStores(g_ImperialGuardian); // its settings as at start-up: the ticket mix reads their zen
        gLevelExperience = savedLevels_;
        gParty.FreePartyArray();
        g_EventMapPointIntegration = EventMapPointIntegration();
        gConfigread.SetDataFolder(folder_);
        ScheduledEventTest::TearDown();
    }

    // The settings (short phases), the reward rows and the spawn file, then LoadSettings.
    void Load(const std::string& spawns, const std::string& rewards = R"(<Range PlayerMinLevel="150"
        PlayerMaxLevel="399" ExpReward="2500" /><Range PlayerMinLevel="150" PlayerMaxLevel="900" ExpReward="9" />)")
    {
        Write("Events/ImperialGuardian/ImperialGuardian_Reward_Exp.xml", "<ImperialGuardian>" + rewards +
                                                                              "</ImperialGuardian>");
        Write("Events/ImperialGuardian/ImperialGuardian_Monster_Spawn.xml", spawns);
        g_ImperialGuardian.LoadSettings(Write("Events/ImperialGuardian/ImperialGuardian.ini",
                                              "[ImperialGuardian]\nEnable=1\nLootTime=5\nStandByTime=2\n"
                                              "RoundDurationTime=3\n"));
    }
    // Saturday's layout (day 6) with the rows of the zones.
    static std::string Spawns(const std::string& rows)
    {
        return "<ImperialGuardian><Map Number=\"69\" Day=\"6\">" + rows + "</Map></ImperialGuardian>";
    }
    static std::string Row(int cls, int x, int y, int dir, int zone)
    {
        return "<Spawn Index=\"" + std::to_string(cls) + "\" StartX=\"" + std::to_string(x) + "\" StartY=\"" +
               std::to_string(y) + "\" Dir=\"" + std::to_string(dir) + "\" Zone=\"" + std::to_string(zone) + "\" />";
    }
    // A level-200 user with a weekday paper in the bag, or another item there.
    OBJECT_DATA& Player(int index, const char* name, int code = ItemCode(14, 102), float durability = 1)
    {
        OBJECT_DATA& u = User(index, name, 0, 10, 10);
        u.Level = 200;
        u.NextExp = gLevelExperience[200];
        u.Experience = gLevelExperience[199];
        u.pInventory[kBag].m_Code = static_cast<int16_t>(code);
        u.pInventory[kBag].m_Durability = durability;
        return u;
    }
    void Party(std::initializer_list<int> members)
    {
        int party = -1;
        for (int index : members)
        {
            if (party < 0)
                party = gParty.CreateParty(index, 0, gObj[index].Level);
            else
                gParty.AddMember(party, index, 0, gObj[index].Level);
            gObj[index].PartyNumber = party;
        }
    }
    // Enters the zone and stands the user on its map, as the gate move would (the gate table is not loaded).
    void Enter(int index, int zone)
    {
        g_ImperialGuardian.CGEnterPortalRecv(index, zone);
        if (g_ImperialGuardian.GetUserZone(index) == zone)
            Place(gObj[index], kZoneMap + zone, 50, 50);
    }
    // The F7 frames of that sub code sent to the user.
    std::vector<std::vector<uint8_t>> Messages(int index, uint8_t sub)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : FramesTo(index, 0xC1, 0xF7))
            if (f.size() > 3 && f[3] == sub)
                out.push_back(f);
        return out;
    }
    std::vector<std::vector<uint8_t>> Answers(int index) { return Messages(index, 0x02); }
    static std::vector<uint8_t> Answer(uint8_t result, uint8_t day, uint8_t zone, uint8_t dayNumber, uint32_t remain)
    {
        std::vector<uint8_t> f = {0xC1, 0x0C, 0xF7, 0x02, result, day, zone, dayNumber};
        for (int i = 0; i < 4; ++i)
            f.push_back(static_cast<uint8_t>(remain >> (8 * i)));
        return f;
    }
    // Runs the event until the zone reaches the state, at most that many seconds.
    bool RunUntil(int zone, int state, int seconds = 20)
    {
        for (int s = 0; s < seconds && g_ImperialGuardian.Zone(zone).State != state; ++s)
            Seconds(g_ImperialGuardian, 1);
        return g_ImperialGuardian.Zone(zone).State == state;
    }
    uint8_t Cell(int map, int x, int y) { return MapC[map].GetCellAttribute(x, y); }

    static constexpr uint32_t kFullTime = (3 + 5 + 2) * 1000;
    std::string folder_;
    std::array<uint32_t, MAX_CHARACTER_LEVEL + 1> savedLevels_{};
};
} // namespace

TEST_F(ImperialGuardianTest, TheEntryAnswersEachRefusalWithItsCode)
{
    struct Case
    {
        const char* name;
        int level;
        int code;
        bool party;
        int exchange;
        std::vector<uint8_t> answer;
    };
    const Case cases[] = {
        {"level 149", 149, ItemCode(14, 102), true, 0, Answer(6, 0, 0, 0, 0)},
        {"no party", 200, ItemCode(14, 102), false, 0, Answer(5, 0, 1, 0, kFullTime)},
        {"no ticket", 200, ItemCode(14, 1), true, 0, Answer(2, 0, 1, 0, kFullTime)},
        {"the Sunday paper on a Saturday", 200, ItemCode(14, 109), true, 0, Answer(2, 0, 1, 0, kFullTime)},
        // The search gives -3 while an exchange is open: that is no ticket, not a free entry.
        {"an open exchange", 200, ItemCode(14, 102), true, 1, Answer(2, 0, 1, 0, kFullTime)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& u = Player(kLeader, "Ayla", c.code);
        Player(kMember, "Bran");
        u.Level = static_cast<int16_t>(c.level);
        u.m_IfState.use = static_cast<uint32_t>(c.exchange);
        if (c.party)
            Party({kLeader, kMember});
        ClearSent();
        Enter(kLeader, 0);
        EXPECT_EQ(Answers(kLeader), (std::vector<std::vector<uint8_t>>{c.answer}));
        EXPECT_EQ(g_ImperialGuardian.GetUserZone(kLeader), -1);
        EXPECT_TRUE(u.pInventory[kBag].IsItem());
        EXPECT_EQ(g_ImperialGuardian.Zone(0).State, IG_STATE_NONE);
        gParty.FreePartyArray();
        gParty.AllocPartyArray();
    }
}

TEST_F(ImperialGuardianTest, TheDailyLimitAppliesToZoneZeroAndCountsMustHaveArrived)
{
    g_EventMapPointIntegration.Enable = 1;
    g_EventMapPointIntegration.ImperialGuardian.Switch = 1;
    g_EventMapPointIntegration.ImperialGuardian.Limit = 1;
    OBJECT_DATA& u = Player(kLeader, "Ayla");
    Player(kMember, "Bran");
    Party({kLeader, kMember});
    Enter(kLeader, 0);
    EXPECT_EQ(Answers(kLeader), (std::vector<std::vector<uint8_t>>{Answer(7, 0, 0, 0, 0)}));
    u.EnterCount.Loaded = 1;
    u.EnterCount.ImperialGuardian = 1;
    ClearSent();
    Enter(kLeader, 0);
    EXPECT_EQ(Answers(kLeader), (std::vector<std::vector<uint8_t>>{Answer(8, 0, 0, 0, 0)}));
    EXPECT_TRUE(Logged("[ImperialGuardian] EnterCountLimit Over ACC:Ayla, Name:Ayla, Count:1"));
}

// The shipped texts give the refusal of a zone held by others its own line: text 348 is the arena's time-out.
TEST_F(ImperialGuardianTest, AZoneHeldByOthersIsRefusedWithItsOwnLineOfTheShippedTexts)
{
    const char* root = std::getenv("PROJECT_SOURCE_DIR");
    const std::string data = std::string(root != nullptr ? root : ".") + "/data/Data/";
    ASSERT_TRUE(gLanguage.LoadFrom(data + "LangBase.xml", data + "Langs/"));
    constexpr int kOther = kFirstUser + 2, kOtherMember = kFirstUser + 3;
    struct Case
    {
        const char* name;
        bool joinsTheHolders; // else he asks with a party of his own
    };
    for (const Case& c : {Case{"another party", false}, Case{"a member who joined after the claim", true}})
    {
        SCOPED_TRACE(c.name);
        Load(Spawns(""));
        Player(kLeader, "Ayla");
        Player(kMember, "Bran");
        Party({kLeader, kMember});
        Enter(kLeader, 0);
        ASSERT_EQ(g_ImperialGuardian.Zone(0).State, IG_STATE_WAITPLAYER);
        Player(kOther, "Cora");
        Player(kOtherMember, "Dane");
        if (c.joinsTheHolders)
        {
            gParty.AddMember(gObj[kLeader].PartyNumber, kOther, 0, gObj[kOther].Level);
            gObj[kOther].PartyNumber = gObj[kLeader].PartyNumber;
        }
        else
            Party({kOther, kOtherMember});
        ClearSent();
        Enter(kOther, 0);
        EXPECT_EQ(NoticesTo(kOther), (std::vector<std::string>{"This zone belongs to another party."}));
        ASSERT_EQ(Answers(kOther).size(), 1u);
        EXPECT_EQ(Answers(kOther)[0][4], 1) << "refused";
        EXPECT_EQ(g_ImperialGuardian.GetUserZone(kOther), -1);
        gParty.FreePartyArray();
        gParty.AllocPartyArray();
    }
    EXPECT_STRNE(gLanguage.GetText(348), "This zone belongs to another party.");
}

TEST_F(ImperialGuardianTest, PapersAreTakenWholeAndTicketsLoseOneUse)
{
    struct Case
    {
        const char* name;
        int code;
        float durability;
        bool left;
        std::vector<std::vector<uint8_t>> frames; // item deletion C1 05 28 / durability C1 06 2A
    };
    const Case cases[] = {
        {"the paper", ItemCode(14, 102), 1, false, {{0xC1, 0x05, 0x28, kBag, 1}}},
        {"a ticket with three uses", ItemCode(13, 126), 3, true, {{0xC1, 0x06, 0x2A, kBag, 2, 0}}},
        {"a ticket with its last use", ItemCode(13, 126), 1, false, {{0xC1, 0x05, 0x28, kBag, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(Spawns(""));
        OBJECT_DATA& u = Player(kLeader, "Ayla", c.code, c.durability);
        Player(kMember, "Bran");
        Party({kLeader, kMember});
        ClearSent();
        Enter(kLeader, 0);
        ASSERT_EQ(Answers(kLeader), (std::vector<std::vector<uint8_t>>{Answer(0, 6, 1, g_ImperialGuardian.DayNumber,
                                                                             kFullTime)}));
        std::vector<std::vector<uint8_t>> frames = FramesTo(kLeader, 0xC1, 0x28);
        for (const auto& f : FramesTo(kLeader, 0xC1, 0x2A))
            frames.push_back(f);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(u.pInventory[kBag].IsItem(), c.left);
        EXPECT_EQ(g_ImperialGuardian.Zone(0).State, IG_STATE_WAITPLAYER);
        gParty.FreePartyArray();
        gParty.AllocPartyArray();
    }
}

TEST_F(ImperialGuardianTest, APartyClearsTheWeekdayZonesAndTheRewardRaisesOneLevel)
{
    Load(Spawns(Row(524, 100, 100, 5, 0) + Row(514, 60, 60, 1, 2)));
    OBJECT_DATA& leader = Player(kLeader, "Ayla");
    Player(kMember, "Bran");
    Party({kLeader, kMember});
    Enter(kLeader, 0);
    // The gate stands from the claim and closes its cells; a member joins the held zone.
    ASSERT_EQ(g_ImperialGuardian.Zone(0).Monsters.size(), 1u);
    EXPECT_EQ(Cell(kZoneMap, 98, 97) & 0x10, 0x10);
    Enter(kMember, 0);
    EXPECT_EQ(g_ImperialGuardian.Zone(0).Monsters.size(), 1u);
    EXPECT_EQ(g_ImperialGuardian.GetUserZone(kMember), 0);

    ASSERT_TRUE(RunUntil(0, IG_STATE_TIMEATTACK));
    EXPECT_FALSE(g_ImperialGuardian.IsAttackableMonster(g_ImperialGuardian.Zone(0).Monsters[0].Index));
    // No monster in zone 0: its time attack still runs to the end, then the loot time lets the party on.
    ASSERT_TRUE(RunUntil(0, IG_STATE_LOOTTIME));
    EXPECT_EQ(g_ImperialGuardian.Zone(0).Cleared, 1);

    for (int zone = 1; zone <= 2; ++zone)
    {
        ClearSent();
        for (int index : {kLeader, kMember})
            Enter(index, zone);
        EXPECT_EQ(Answers(kLeader).front(), Answer(0, 6, static_cast<uint8_t>(zone + 1), g_ImperialGuardian.DayNumber,
                                                   kFullTime));
        EXPECT_EQ(g_ImperialGuardian.GetUserZone(kLeader), zone);
        if (zone == 1)
        {
            ASSERT_TRUE(RunUntil(1, IG_STATE_LOOTTIME));
        }
    }
    ASSERT_TRUE(RunUntil(2, IG_STATE_TIMEATTACK));
    Seconds(g_ImperialGuardian, 1);
    ASSERT_EQ(g_ImperialGuardian.GetLiveMonsterCount(2), 1);
    OBJECT_DATA& soldier = gObj[g_ImperialGuardian.Zone(2).Monsters[0].Index];
    soldier.Live = 0;
    ClearSent();
    ASSERT_TRUE(RunUntil(2, IG_STATE_LOOTTIME, 3));
    // 2500 experience from 199 000 at level 200 (1000 a level) would reach two levels: one is gained, the
    // experience stands at its threshold and the rest is dropped.
    const std::vector<uint8_t> cleared = {0xC1, 0x0C, 0xF7, 0x06, 2, 0, 0, 0, 0xC4, 0x09, 0, 0};
    EXPECT_EQ(Messages(kLeader, 0x06), (std::vector<std::vector<uint8_t>>{cleared}));
    EXPECT_EQ(leader.Level, 201);
    EXPECT_EQ(leader.Experience, 200000u);
    EXPECT_EQ(leader.NextExp, 201000u);
    size_t levelUps = 0;
    for (const auto& f : FramesTo(kLeader, 0xC1, 0xF3))
        levelUps += f[3] == 0x05 ? 1 : 0;
    EXPECT_EQ(levelUps, 1u);
    EXPECT_EQ(leader.EnterCount.ImperialGuardian, 1) << "counted when zone 0's time attack began";
}

TEST_F(ImperialGuardianTest, TheLastWeekdayZoneHasNoPortalOnAndItsUserStaysInIt)
{
    OBJECT_DATA& u = Player(kLeader, "Ayla");
    Player(kMember, "Bran");
    Party({kLeader, kMember});
    IMPERIAL_GUARDIAN_ZONE& last = g_ImperialGuardian.ZoneForTest(2);
    last.Day = 6;
    last.Party = u.PartyNumber;
    last.State = IG_STATE_LOOTTIME;
    last.Cleared = 1;
    ASSERT_TRUE(g_ImperialGuardian.AddZoneUser(2, kLeader));
    Place(u, kZoneMap + 2, 50, 50);
    g_ImperialGuardian.CGEnterPortalRecv(kLeader, 3);
    EXPECT_EQ(g_ImperialGuardian.GetUserZone(kLeader), 2);
    EXPECT_EQ(g_ImperialGuardian.Zone(3).State, IG_STATE_NONE);
    EXPECT_TRUE(Answers(kLeader).empty());
}

TEST_F(ImperialGuardianTest, AGateClosesItsRectangleAndOpensItWhenDestroyedOrDeleted)
{
    struct Case
    {
        int dir;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{1, 98, 100, 102, 103}, {3, 97, 98, 100, 102}, {5, 98, 97, 102, 100}, {7, 100, 98, 103, 102}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dir);
        CImperialGuardian::SetGateCells(kZoneMap, 100, 100, true, c.dir);
        int blocked = 0;
        for (int y = 90; y <= 110; ++y)
            for (int x = 90; x <= 110; ++x)
                if ((Cell(kZoneMap, x, y) & 0x10) != 0)
                {
                    ++blocked;
                    EXPECT_TRUE(x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) << x << "," << y;
                }
        EXPECT_EQ(blocked, (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1) - 1);
        EXPECT_EQ(Cell(kZoneMap, 100, 100) & 0x10, 0);
        CImperialGuardian::SetGateCells(kZoneMap, 100, 100, false, c.dir);
        EXPECT_EQ(Cell(kZoneMap, c.x1, c.y1) & 0x10, 0);
    }

    // Destroyed: the cells open and the zone's users see the same rectangle with byte 5 = 1.
    Load(Spawns(Row(524, 100, 100, 5, 0)));
    Player(kLeader, "Ayla");
    Player(kMember, "Bran");
    Party({kLeader, kMember});
    Enter(kLeader, 0);
    const int gate = g_ImperialGuardian.Zone(0).Monsters.at(0).Index;
    gObj[gate].Live = 0;
    ClearSent();
    g_ImperialGuardian.DestroyGate(0, gate, kLeader);
    EXPECT_EQ(Cell(kZoneMap, 98, 97) & 0x10, 0);
    EXPECT_EQ(FramesTo(kLeader, 0xC1, 0x46), (std::vector<std::vector<uint8_t>>{
                                                 {0xC1, 0x13, 0x46, 0, 0x10, 1, 1, 98, 97, 102, 100, 0, 0, 0, 0, 0, 0, 0,
                                                  0}}));

    // Deleted while standing (the zone emptied): its cells must not stay closed for the next party.
    Load(Spawns(Row(524, 100, 100, 5, 0)));
    gObj[kLeader].pInventory[kBag].m_Code = static_cast<int16_t>(ItemCode(14, 102));
    gObj[kLeader].pInventory[kBag].m_Durability = 1;
    Enter(kLeader, 0);
    ASSERT_EQ(Cell(kZoneMap, 98, 97) & 0x10, 0x10);
    Place(gObj[kLeader], 0, 10, 10);
    Seconds(g_ImperialGuardian, 1);
    EXPECT_EQ(g_ImperialGuardian.Zone(0).State, IG_STATE_NONE);
    EXPECT_EQ(Cell(kZoneMap, 98, 97) & 0x10, 0);
}

TEST_F(ImperialGuardianTest, AReloadRemovesTheZonesObjectsFromTheWorld)
{
    Load(Spawns(Row(524, 100, 100, 5, 0) + Row(526, 110, 110, 1, 0)));
    Player(kLeader, "Ayla");
    Player(kMember, "Bran");
    Party({kLeader, kMember});
    Enter(kLeader, 0);
    std::vector<int> spawned;
    for (const IMPERIAL_GUARDIAN_MONSTER& m : g_ImperialGuardian.Zone(0).Monsters)
        spawned.push_back(m.Index);
    ASSERT_EQ(spawned.size(), 2u);
    Load(Spawns(Row(524, 100, 100, 5, 0)));
    for (int index : spawned)
        EXPECT_EQ(gObj[index].Connected, PLAYER_EMPTY) << index;
    EXPECT_EQ(Cell(kZoneMap, 98, 97) & 0x10, 0);
    EXPECT_EQ(g_ImperialGuardian.Zone(0).State, IG_STATE_NONE);
}

TEST_F(ImperialGuardianTest, TheRewardTableUsesLevelPlusMasterLevelAndTheFirstRowWins)
{
    const std::pair<int, int> cases[] = {{149, 0}, {150, 2500}, {399, 2500}, {420, 9}};
    for (const auto& [total, reward] : cases)
    {
        OBJECT_DATA& u = Player(kLeader, "Ayla");
        u.Level = static_cast<int16_t>(std::min(total, 380));
        u.mLevel = static_cast<int16_t>(total - u.Level);
        EXPECT_EQ(g_ImperialGuardian.RewardTable().GetRewardExp(kLeader), reward) << total;
    }
}

TEST_F(ImperialGuardianTest, AnAttackSetsTheZonesCalmMonstersOnTheAttacker)
{
    Load(Spawns(Row(514, 60, 60, 1, 0) + Row(514, 62, 60, 1, 0) + Row(514, 64, 60, 1, 0)));
    Player(kLeader, "Ayla");
    Player(kMember, "Bran");
    Party({kLeader, kMember});
    Enter(kLeader, 0);
    ASSERT_TRUE(RunUntil(0, IG_STATE_TIMEATTACK));
    Seconds(g_ImperialGuardian, 1);
    const std::vector<IMPERIAL_GUARDIAN_MONSTER> monsters = g_ImperialGuardian.Zone(0).Monsters;
    ASSERT_EQ(monsters.size(), 3u);
    OBJECT_DATA& calm = gObj[monsters[0].Index];
    OBJECT_DATA& busy = gObj[monsters[1].Index];
    OBJECT_DATA& dead = gObj[monsters[2].Index];
    calm.TargetNumber = -1;
    gObjMonsterSetMood(calm, MONSTER_MOOD_IDLE, 0);
    busy.TargetNumber = static_cast<int16_t>(kLeader);
    gObjMonsterSetMood(busy, MONSTER_MOOD_CHASING, 7);
    dead.Live = 0;
    dead.TargetNumber = -1;
    g_ImperialGuardian.RestoreMonsterState(0);

    g_ImperialGuardian.ShareTarget(0, kLeader);
    EXPECT_EQ(calm.TargetNumber, kLeader);
    EXPECT_EQ(gObjMonsterMood(calm), MONSTER_MOOD_CHASING);
    EXPECT_EQ(calm.MoodCounter, 50);
    EXPECT_EQ(busy.MoodCounter, 7) << "a monster on this target already is left alone";
    EXPECT_EQ(dead.TargetNumber, -1) << "a dead monster of the list takes no target";
    EXPECT_EQ(calm.ImperialGuardianZone, 0);
}

TEST_F(ImperialGuardianTest, TheMostWoundedZoneMonsterIsTakenByItsOwnRoundingFirstInTheList)
{
    // Life / maximum x 100 truncated: 29 of 100 is 28, as is 28.5 of 100, so the first of the two is chosen.
    OBJECT_DATA& healer = Monster(0, 519, kZoneMap, 50, 50);
    OBJECT_DATA& first = Monster(1, 514, kZoneMap, 52, 50);
    OBJECT_DATA& second = Monster(2, 514, kZoneMap, 50, 53);
    OBJECT_DATA& far = Monster(3, 514, kZoneMap, 60, 50);
    healer.ImperialGuardianZone = 0;
    for (auto [o, life] : {std::pair{&first, 29.0}, {&second, 28.5}, {&far, 10.0}})
    {
        o->MaxLife = 100;
        o->Life = life;
    }
    g_ImperialGuardian.ZoneForTest(0).Monsters = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}};
    EXPECT_EQ(gObjFindMostWoundedZoneMonster(0, healer.m_Index), 1) << "the farther one is out of reach";
    first.Life = 100;
    EXPECT_EQ(gObjFindMostWoundedZoneMonster(0, healer.m_Index), 2) << "an unhurt ally is not tended";
    second.Life = 0;
    EXPECT_EQ(gObjFindMostWoundedZoneMonster(0, healer.m_Index), -1) << "nor one at 0 percent";
    g_ImperialGuardian.ZoneForTest(0).Monsters.clear();
}
