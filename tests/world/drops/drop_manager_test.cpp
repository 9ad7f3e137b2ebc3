// The drop manager: its file, which rule a death takes, the items a rule draws and the options they get.
#include "drops_fixture.h"

#include <map>
#include <set>

namespace
{
constexpr int kHound = 2;

std::string Rule(const std::string& attributes, const std::string& items)
{
    return "<Monster " + attributes + ">" + items + "</Monster>";
}
std::string Item(const std::string& attributes)
{
    return "<Item " + attributes + "/>";
}

class DropManagerTest : public DropsTest
{
protected:
    void SetUp() override
    {
        DropsTest::SetUp();
        Mob(kHound, 2);
        Slayer(30);
    }

    void Load(const std::string& rules, int useRate = 1000000)
    {
        ItemDrop.LoadDropManager(
            Data("DropManager.xml", "<DropManager DropUseRate=\"" + std::to_string(useRate) + "\">" + rules + "</DropManager>"));
    }
    int Deaths(int n)
    {
        int dropped = 0;
        items_.clear();
        for (int i = 0; i < n; ++i)
            dropped += ItemDrop.DropItem(&gObj[kKiller], &gObj[kMonster]) ? 1 : 0;
        return dropped;
    }
};

const std::string kAnyHound = "Index=\"2\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"255\" ItemRate=\"10000\"";
} // namespace

TEST_F(DropManagerTest, TheFileIsReadWithItsDefaults)
{
    Load(Rule("Index=\"-1\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"9\" MapNumber=\"-1\" ItemRate=\"5000\" ItemCount=\"2\" "
              "CoinReward=\"yes\" CoinType=\"1\" CoinValue=\"0x20\"",
              Item("Cat=\"14\" Index=\"13\" Exc=\"1;x;3;8;;2\" DropRate=\"9\"")) +
         Rule("Index=\"3\" PlayerMaxLevel=\"MAX\"", "") + Rule("Index=\"4\" PlayerMaxLevel=\"400\" CoinReward=\"0\"", ""));
    ASSERT_EQ(ItemDrop.Rules().size(), 3u);
    const ITEMDROP_MONSTER& a = *ItemDrop.Rules()[0];
    EXPECT_EQ((std::vector<int>{a.Index, a.MonsterMinLevel, a.MonsterMaxLevel, a.MapNumber, a.ItemRate, a.ItemCount,
                                a.CoinReward, a.CoinType, a.CoinValue, a.PlayerMinLevel, a.PlayerMaxLevel}),
              (std::vector<int>{65535, 65535, 9, 255, 5000, 2, 1, 1, 32, 1, 730}));
    ASSERT_EQ(a.Items.size(), 1u);
    const ITEMDROP_ITEM& item = *a.Items[0];
    EXPECT_EQ((std::vector<int>{item.Durability, item.PexiEvolutionItemCat, item.PexiEvolutionItemIndex, item.DropRate}),
              (std::vector<int>{255, 255, 65535, 9}));
    EXPECT_EQ(std::vector<int>(std::begin(item.Exc), std::end(item.Exc)),
              (std::vector<int>{1, 3, 8, 2, 255, 255, 255, 255, 255}));
    EXPECT_EQ(ItemDrop.Rules()[1]->PlayerMaxLevel, 820);
    EXPECT_EQ(ItemDrop.Rules()[2]->PlayerMaxLevel, 400);
    EXPECT_EQ(ItemDrop.Rules()[2]->CoinReward, 0);

    // A file that does not load leaves no rules at all.
    ItemDrop.LoadDropManager(Data("DropManager.xml", "<DropManager"));
    EXPECT_TRUE(ItemDrop.Rules().empty());
    EXPECT_TRUE(Logged("Error loading"));
}

TEST_F(DropManagerTest, TheManagerDropsOnlyWhenItIsAskedARuleQualifiesAndAnItemComesOfIt)
{
    struct Case
    {
        const char* name;
        std::string rules;
        int useRate;
        int killerLevel;
        double share;
    };
    const std::string one = Item("Cat=\"14\" Index=\"13\" DropRate=\"1\"");
    const Case cases[] = {
        {"asked always", Rule(kAnyHound + " ItemCount=\"1\"", one), 1000000, 30, 1.0},
        {"never asked", Rule(kAnyHound + " ItemCount=\"1\"", one), 0, 30, 0.0},
        {"asked one death in four", Rule(kAnyHound + " ItemCount=\"1\"", one), 250000, 30, 0.25},
        {"the rule's own chance", Rule("Index=\"2\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"255\" "
                                       "ItemRate=\"3000\" ItemCount=\"1\"", one), 1000000, 30, 0.3},
        {"another map", Rule("Index=\"2\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"1\" ItemRate=\"10000\" "
                             "ItemCount=\"1\"", one), 1000000, 30, 0.0},
        {"a monster above the level range", Rule("Index=\"-1\" MonsterMinLevel=\"0\" MonsterMaxLevel=\"1\" MapNumber=\"255\" "
                                                 "ItemRate=\"10000\" ItemCount=\"1\"", one), 1000000, 30, 0.0},
        {"a killer of level 0 below the default minimum", Rule(kAnyHound + " ItemCount=\"1\"", one), 1000000, 0, 0.0},
        {"a killer of level 800 within MAX", Rule(kAnyHound + " ItemCount=\"1\" PlayerMaxLevel=\"MAX\"", one), 1000000, 800, 1.0},
        {"a killer of level 800 past the default maximum", Rule(kAnyHound + " ItemCount=\"1\"", one), 1000000, 800, 0.0},
        {"no items to draw", Rule(kAnyHound + " ItemCount=\"0\"", one), 1000000, 30, 0.0},
        {"every weight 0", Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"14\" Index=\"13\" DropRate=\"0\"")), 1000000, 30, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(c.rules, c.useRate);
        gObj[kKiller].Level = static_cast<int16_t>(c.killerLevel);
        const int n = 2000;
        EXPECT_TRUE(NearShare(Deaths(n), n, c.share));
    }
}

TEST_F(DropManagerTest, TwoQualifyingRulesAreChosenHalfOfTheTimeEach)
{
    Load(Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"14\" Index=\"13\" DropRate=\"1\"")) +
         Rule("Index=\"-1\" MonsterMinLevel=\"-1\" MonsterMaxLevel=\"-1\" MapNumber=\"0\" ItemRate=\"10000\" ItemCount=\"1\"",
              Item("Cat=\"14\" Index=\"14\" DropRate=\"1\"")));
    const int n = 3000;
    Deaths(n);
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 13)), n, 0.5));
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 14)), n, 0.5));
}

TEST_F(DropManagerTest, ItemsAreDrawnByWeightAndTheSameItemMayComeAgain)
{
    Load(Rule(kAnyHound + " ItemCount=\"3\"", Item("Cat=\"14\" Index=\"13\" DropRate=\"5\"") +
                                                  Item("Cat=\"14\" Index=\"14\" DropRate=\"5\"")));
    const int n = 2000;
    Deaths(n);
    ASSERT_EQ(static_cast<int>(items_.size()), 3 * n);
    EXPECT_TRUE(NearShare(Requests(ItemCode(14, 13)), 3 * n, 0.5));

    Load(Rule(kAnyHound + " ItemCount=\"3\"", Item("Cat=\"14\" Index=\"13\" DropRate=\"1\"")));
    Deaths(1);
    EXPECT_EQ(Requests(ItemCode(14, 13)), 3);
    for (const drops::DropItemRequest& r : items_)
        EXPECT_EQ((std::vector<int>{r.creator, r.destination, r.x, r.y, r.lootOwner, r.durability}),
                  (std::vector<int>{kMonster, 0, 120, 130, kKiller, 0}));
}

TEST(DropRollsTest, AWeightedPickGivesEachEntryItsOwnShareOfTheRange)
{
    struct Case
    {
        std::vector<int32_t> weights;
        std::vector<int> picks; // for r = 0, 1, 2, ...
    };
    const Case cases[] = {
        {{5, 5}, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, -1}},
        {{1, 1}, {0, 1, -1}},
        {{0, 2}, {1, 1, -1}},
        {{2, -3, 1}, {0, 0, 2, -1}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> picks;
        for (size_t r = 0; r < c.picks.size(); ++r)
            picks.push_back(drops::WeightedIndex(c.weights, static_cast<int64_t>(r)));
        EXPECT_EQ(picks, c.picks);
    }
}

TEST_F(DropManagerTest, RandomFlagsAndOptionsTakeTheirRanges)
{
    Load(Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"0\" Index=\"0\" ItemMinLevel=\"2\" ItemMaxLevel=\"4\" "
                                                   "Skill=\"255\" Luck=\"255\" Option=\"255\" DropRate=\"1\"")));
    const int n = 2000;
    Deaths(n);
    std::set<int> options;
    std::set<int> levels;
    int skills = 0;
    int lucks = 0;
    for (const drops::DropItemRequest& r : items_)
    {
        options.insert(r.option);
        levels.insert(r.level);
        skills += r.skill;
        lucks += r.luck;
    }
    EXPECT_EQ(options, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(levels, (std::set<int>{2, 3, 4}));
    EXPECT_TRUE(NearShare(skills, n, 0.5));
    EXPECT_TRUE(NearShare(lucks, n, 0.5));
}

TEST_F(DropManagerTest, OptionNumbersBecomeMaskBitsAndSocketBytes)
{
    struct Case
    {
        const char* exc;
        int mask;
        std::vector<int> sockets;
    };
    const Case cases[] = {
        {"1;3;8", 0x10 | 0x04, {8, 255, 255, 255, 255}},
        {"0;5;9;9;12", 0x20 | 0x01, {9, 12, 255, 255, 255}},
        {"", 0, {255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.exc);
        Load(Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"0\" Index=\"0\" Exc=\"" + std::string(c.exc) + "\" DropRate=\"1\"")));
        Deaths(1);
        ASSERT_EQ(items_.size(), 1u);
        EXPECT_EQ(items_[0].excellent, c.mask);
        EXPECT_EQ(std::vector<int>(std::begin(items_[0].sockets), std::end(items_[0].sockets)), c.sockets);
    }
}

TEST_F(DropManagerTest, SocketItemsSetItemsAndCompanionsGetTheirBytes)
{
    Load(Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"0\" Index=\"26\" SocketCount=\"3\" DropRate=\"1\"")));
    const int n = 1500;
    Deaths(n);
    std::map<int, int> open;
    for (const drops::DropItemRequest& r : items_)
        ++open[static_cast<int>(std::count(std::begin(r.sockets), std::end(r.sockets), DROP_EMPTY_SOCKET))];
    EXPECT_EQ(open.size(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(NearShare(open[k], n, 1.0 / 3)) << k;

    Load(Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"7\" Index=\"1\" SetItem=\"1\" DropRate=\"1\"") +
                                                  Item("Cat=\"14\" Index=\"13\" SetItem=\"1\" DropRate=\"1\"")));
    Deaths(200);
    for (const drops::DropItemRequest& r : items_)
        EXPECT_EQ(r.setOption != 0, r.code == ItemCode(7, 1)) << r.code;

    Load(Rule(kAnyHound + " ItemCount=\"1\"", Item("Cat=\"14\" Index=\"300\" PexiEvolutionItemCat=\"14\" "
                                                   "PexiEvolutionItemIndex=\"301\" DropRate=\"1\"")));
    Deaths(1);
    ASSERT_EQ(items_.size(), 1u);
    const int evolution = ItemCode(14, 301);
    EXPECT_EQ((std::vector<int>{items_[0].sockets[0], items_[0].sockets[1]}),
              (std::vector<int>{evolution >> 8, evolution & 0xFF}));
}

TEST_F(DropManagerTest, ABadItemCodeCostsOnlyItselfAndTheOthersStillDrop)
{
    Load(Rule(kAnyHound + " ItemCount=\"6\"", Item("Cat=\"40\" Index=\"1\" DropRate=\"1\"") +
                                                  Item("Cat=\"14\" Index=\"13\" DropRate=\"1\"")));
    int dropped = 0;
    int bad = 0;
    for (int i = 0; i < 200; ++i)
    {
        log_->Clear();
        const bool result = ItemDrop.DropItem(&gObj[kKiller], &gObj[kMonster]);
        const int lines = LoggedCount("ERROR - Bad Index (-1) CItemDrop::DropItem (Slayer)(2)");
        dropped += result ? 1 : 0;
        bad += lines;
        // The death is the manager's exactly when at least one good item came of it.
        EXPECT_EQ(result, lines < 6);
    }
    EXPECT_EQ(Requests(ItemCode(14, 13)) + bad, 6 * 200);
    EXPECT_GT(dropped, 150);
}
