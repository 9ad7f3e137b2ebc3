// The sample drop files over many kills at a fixed seed: what the monsters near the start town leave behind
// comes out at the rates the files give.
#include "drops_fixture.h"

#include <algorithm>
#include <map>

namespace
{
constexpr int kKills = 20000;

class SampleDropsTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        gConfigread.SetDataFolder(sample_);
        gConfigArdo.BombHuntEventOn = 1; // as EventitemDrop.ini of the sample world has it
        g_ItemDropControl.LoadDropLists();
        g_ItemDropControl.LoadEachMonsterMapBags();
        g_ItemDropControl.LoadDropRates(Sample("Items/Drops/ItemDropRateMainControl.dat"));
        ItemDrop.LoadDropManager(Sample("Monsters/DropManager.xml"));
        ItemDrop.LoadZenDrop(Sample("Maps/ZenDrop.xml"));
        gSetItemDrop.LoadData(Sample("Items/SetItemDropManager.xml"));
        g_AppointItemDrop.LoadData();
        ASSERT_FALSE(Logged("[error]")) << "the sample drop files load without a message box";
    }

    // kKills deaths of the monster by a level-30 killer whose 10% money increase marks the zen pile of the death.
    void KillMany(int monsterClass, int level, int map)
    {
        for (int i = 0; i < kKills; ++i)
        {
            Mob(monsterClass, level, map).Money = 100;
            Slayer(30, map).MonsterZenBonus = 10;
            Kill();
        }
    }
    int Lines(const std::string& text) { return LoggedCount(text); }
};
} // namespace

TEST_F(SampleDropsTest, HoundsDropByTheFiveBandsOfTheRatesFile)
{
    const ItemDropRates& r = g_ItemDropControl.Rates();
    const double scale = r.NoItemRate + 1.0;
    KillMany(2, 2, 0);
    // All-monster band: the level-2 entries of AllMonsterBag.xml weigh 900,000 of 1,000,000.
    EXPECT_TRUE(NearShare(Lines("Monster Item Drop [All]"), kKills, r.AllMonsterItemDropRate / scale * 0.9));
    // The hound's own entries weigh 1,000,000.
    EXPECT_TRUE(NearShare(Lines("Monster Item Drop [Each_"), kKills,
                          (r.EachMonsterItemDropRate - r.AllMonsterItemDropRate) / scale));
    // Event band: the firecracker always takes part; the lucky coin in half the deaths, weighing 2, and then its
    // event (3, not running) leaves the death empty.
    EXPECT_TRUE(NearShare(Lines("Monster EventItem Drop"), kKills,
                          (r.EventItemDropRate - r.EachMonsterItemDropRate) / scale * (0.5 + 0.5 / 3)));
    EXPECT_EQ(Requests(ItemCode(14, 100)), 0);
    // The set band is closed on map 0: its rolls fall to zen.
    EXPECT_TRUE(NearShare(Lines("money:[110]"), kKills, (r.ZenDropRate - r.EventItemDropRate) / scale));
    EXPECT_EQ(Requests(ItemCode(14, 0)), 0) << "no apple for a killer above level 20";
}

TEST_F(SampleDropsTest, TheHoundsMapEntriesComeByTheirWeights)
{
    Mob(2, 2);
    Slayer(30);
    for (int i = 0; i < kKills; ++i)
        g_ItemDropControl.DropEachMonsterItem(&gObj[kMonster], &gObj[kKiller], 0);
    const std::map<std::string, double> shares = {
        {"ItemName[Small Healing Draught]", 0.5}, {"ItemName[Linen Armour]", 0.3}, {"ItemName[Short Bow]", 0.15},
        {"ItemName[Buckler]", 0.05}};
    for (const auto& [name, share] : shares)
        EXPECT_TRUE(NearShare(Lines(name), kKills, share)) << name;
    // The draughts have no serial: straight onto the ground, the others through the item creation.
    EXPECT_TRUE(NearShare(Lines("[Each_Normal] "), kKills, 0.5));
    // The bow is excellent half of the time, the buckler always.
    EXPECT_TRUE(NearShare(Lines("[Each_Excellent]"), kKills, 0.15 / 2 + 0.05));
}

TEST_F(SampleDropsTest, BoarsDropTheirAppointedGroupAndOtherwiseTheirBands)
{
    KillMany(3, 4, 0);
    // Group 1: 500 of 10000, three draughts to two antidotes, on the killer's cell.
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 2)), kKills, 0.03));
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 8)), kKills, 0.02));
    const int appointed = Requests(ItemCode(14, 2)) + Requests(ItemCode(14, 8));
    EXPECT_EQ(Lines("[gObjMonster_NoDropControl] Function Work! No Drop"), appointed);
    // The other deaths: the boar's map entries weigh 800,000 (its draughts lie on the ground without a request).
    EXPECT_TRUE(NearShare(Lines("Monster Item Drop [Each_"), kKills, 0.95 * 0.06 * 0.8));
}

TEST_F(SampleDropsTest, StingersGiveTheDropManagersJewelsOneDeathInTen)
{
    KillMany(4, 6, 0);
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 13)), kKills, 0.1 * 0.6));
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 14)), kKills, 0.1 * 0.4));
}

TEST_F(SampleDropsTest, TheSetItemManagerGivesTheMeadowsCatsASetPieceNowAndThen)
{
    KillMany(6, 10, 1);
    int helms = 0;
    int pieces = 0;
    for (const drops::DropItemRequest& r : items_)
    {
        if (r.setOption == 0 || r.creator != kMonster || r.lootOwner != kKiller)
            continue;
        ++pieces;
        helms += ItemCategory(r.code) == 7 ? 1 : 0;
    }
    // Asked in 2% of the deaths; a helm seven times in ten, any set piece (a helm one time in five) otherwise.
    EXPECT_TRUE(NearShare(pieces, kKills, 0.02));
    EXPECT_TRUE(NearShare(helms, pieces, 0.7 + 0.3 * 0.2));
}

TEST_F(SampleDropsTest, AFixedRandomSeedRepeatsTheDrops)
{
    const std::string ini = Data("Valdor.ini", "[ValdorInfo]\nRandomSeed=4357\n");
    std::vector<std::vector<int>> runs;
    // Each run starts as a process does: the WELL512 word index where it stood, whatever the generators held.
    const WRandom512 start = gWRandom512;
    for (int run = 0; run < 2; ++run)
    {
        gWRandom512 = start;
        Seed(static_cast<uint32_t>(run) + 11);
        LoadRandomSettings(ini.c_str());
        items_.clear();
        log_->Clear();
        KillMany(4, 6, 0);
        std::vector<int> drawn;
        for (const drops::DropItemRequest& r : items_)
            drawn.insert(drawn.end(), {r.code, r.level, r.option, r.excellent});
        drawn.push_back(Lines("money:[110]"));
        runs.push_back(drawn);
    }
    EXPECT_GT(runs[0].size(), 1000u);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(DropRollsTest, CLibraryChancesAreUniformOverTheirWholeRange)
{
    platform::srand(99);
    struct Case
    {
        int32_t n;
        int32_t below;
        double share;
    };
    for (const Case& c : {Case{10000, 2000, 0.2}, Case{10000, 2768, 0.2768}, Case{3, 1, 1.0 / 3}, Case{100000, 50000, 0.5}})
    {
        const int draws = 40000;
        int hits = 0;
        int32_t highest = 0;
        for (int i = 0; i < draws; ++i)
        {
            const int32_t r = drops::CrtBelow(c.n);
            ASSERT_TRUE(r >= 0 && r < c.n);
            hits += r < c.below ? 1 : 0;
            highest = std::max(highest, r);
        }
        EXPECT_TRUE(NearShare(hits, draws, c.share)) << c.n << " below " << c.below;
        EXPECT_GE(highest, c.n - 1 - c.n / 100) << c.n;
    }
    EXPECT_EQ(drops::CrtBelow(0), 0);
}
