// Monster bags: the index by class, every bag of a class for the top damage dealer, the reward steps, the drop
// cells and the zen pile, and their claim on the death drop.
#include "item_bags_fixture.h"

namespace
{
constexpr int kGolem = 13;
constexpr int kPotion = ItemCode(14, 1);
constexpr int kGrace = ItemCode(14, 13);
constexpr int kSocketPlate = ItemCode(8, 45);

class MonsterItemBagTest : public ItemBagsTest
{
protected:
    void SetUp() override
    {
        ItemBagsTest::SetUp();
        Mob(kGolem, 20, 0, 120, 130);
        Slayer(50, 0, 125, 135);
        dealer_ = kKiller;
    }
    void Index(const std::string& entries)
    {
        BagFile("MonsterItemBag.xml", "<MonsterItemBag><Monster>" + entries + "</Monster></MonsterItemBag>");
    }
    static std::string Entry(int monster, int count, int setRate, const std::string& file)
    {
        return "<MonsterBag MonsterID=\"" + std::to_string(monster) + "\" DropItemCount=\"" + std::to_string(count) +
               "\" SetItemDropRate=\"" + std::to_string(setRate) + "\">" + file + "</MonsterBag>";
    }
    // A monster bag of one row, with Ruud and coin chances of 10000 and a coin of the type.
    void RowBag(const std::string& file, const std::string& row, int coinType = 0, int groupRate = 10000)
    {
        BagFile(file,
                Bag("MonsterBag",
                    "<RuudRand><Ruud Rate=\"10000\" MinRuud=\"4\" MaxRuud=\"4\" /></RuudRand><RewardCoin><Coin "
                    "CoinType=\"" +
                        std::to_string(coinType) + "\" CoinRate=\"10000\" MinCoin=\"3\" MaxCoin=\"3\" /></RewardCoin>" +
                        Group(groupRate, Row(row)),
                    "", 900, 900));
    }
    void Load(const std::string& entries)
    {
        Index(entries);
        g_MonsterItemBagManager.LoadBags();
    }
    bool Drop() { return g_MonsterItemBagManager.DropForMonster(kMonster, 0); }
};
} // namespace

TEST_F(MonsterItemBagTest, TheIndexGivesEachBagItsClassCountAndSetChance)
{
    RowBag("potion.xml", "Cat=\"14\" Index=\"1\"");
    Load(Entry(kGolem, 3, 250, "potion.xml") + Entry(275, 1, 0, "missing.xml"));
    const std::vector<MonsterItemBag>& bags = g_MonsterItemBagManager.Bags();
    ASSERT_EQ(bags.size(), 2u);
    EXPECT_EQ(std::make_tuple(bags[0].MonsterID, bags[0].DropItemCount, bags[0].SetItemDropRate, bags[0].Loaded),
              std::make_tuple(int16_t{kGolem}, uint8_t{3}, 250, uint8_t{1}));
    EXPECT_EQ(bags[1].Loaded, 0);
    EXPECT_TRUE(Logged("[error] [MonsterItemBag] File " + gConfigread.BuildDataPath("ItemBagManager\\missing.xml") +
                       " not found!"));
}

TEST_F(MonsterItemBagTest, EveryBagOfTheClassRollsForTheTopDamageDealerInFileOrder)
{
    RowBag("potion.xml", "Cat=\"14\" Index=\"1\"");
    RowBag("grace.xml", "Cat=\"14\" Index=\"13\"", 1);
    Load(Entry(kGolem, 2, 10000, "potion.xml") + Entry(3, 1, 0, "grace.xml") + Entry(kGolem, 1, 0, "grace.xml"));
    EXPECT_TRUE(Drop());
    ASSERT_EQ(items_.size(), 3u);
    EXPECT_EQ((std::vector<int>{items_[0].code, items_[1].code, items_[2].code}),
              (std::vector<int>{kPotion, kPotion, kGrace}));
    for (const drops::DropItemRequest& r : items_)
    {
        EXPECT_EQ(r.creator, kMonster);
        EXPECT_EQ(r.lootOwner, kKiller);
        EXPECT_EQ(r.destination, 0);
        EXPECT_LE(std::abs(r.x - 125), 3) << "near the dealer";
        EXPECT_LE(std::abs(r.y - 135), 3);
    }
    EXPECT_EQ(gObj[kKiller].lpUserData->Ruud, 8);
    EXPECT_EQ(LoggedCount("[Slayer][Slayer] [MonsterItemBag] Ruud Obtained 4"), 2);
    EXPECT_EQ(LoggedCount("[Slayer][Slayer] [MonsterItemBag] Coin Obtained 3"), 2);
    EXPECT_EQ(LoggedCount("[MonsterItemBag] Set item drop"), 1);
    EXPECT_EQ(Notices(kKiller), (std::vector<std::string>{"QuellC Obtained: 3", "DuziriPoint Obtained: 3"}));
    EXPECT_TRUE(Logged("[][Mob] [MonsterItemBag] Item:(Small Healing Draught)7169 Level:0"));
}

TEST_F(MonsterItemBagTest, ABagWithoutRollsStillGivesItsRewards)
{
    RowBag("potion.xml", "Cat=\"14\" Index=\"1\"", 2);
    Load(Entry(kGolem, 0, 0, "potion.xml"));
    EXPECT_TRUE(Drop());
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(gObj[kKiller].lpUserData->Ruud, 4);
    EXPECT_TRUE(Logged("[Slayer][Slayer] [MonsterItemBag] Coin Obtained 3"));
    EXPECT_TRUE(Notices(kKiller).empty()) << "a coin of type 2 goes without a notice";
}

TEST_F(MonsterItemBagTest, NothingWithoutATopDamageDealerOrABagOfTheClass)
{
    RowBag("potion.xml", "Cat=\"14\" Index=\"1\"");
    Load(Entry(3, 1, 10000, "potion.xml"));
    EXPECT_FALSE(Drop()) << "no bag of the class";
    Load(Entry(kGolem, 1, 10000, "potion.xml"));
    dealer_ = -1;
    EXPECT_FALSE(Drop()) << "no dealer";
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(gObj[kKiller].lpUserData->Ruud, 0);
}

TEST_F(MonsterItemBagTest, TheZenPileLandsOnTheMonstersCell)
{
    // A group of rate 0: every first roll but 0 is zen.
    RowBag("zen.xml", "Cat=\"14\" Index=\"1\"", 0, 0);
    Load(Entry(kGolem, 1, 0, "zen.xml"));
    ClearGround();
    EXPECT_TRUE(Drop());
    const std::vector<const CMapItem*> ground = Ground();
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0]->m_Code, ITEM_CODE_ZEN);
    EXPECT_EQ(ground[0]->m_BuyPrice, 900u);
    EXPECT_EQ(ground[0]->X, 120);
    EXPECT_EQ(ground[0]->Y, 130);
    EXPECT_TRUE(Logged("[MonsterItemBag] Drop Zen [][Mob] [900 Zen]"));
}

TEST_F(MonsterItemBagTest, ADealerOnAnotherMapDoesNotPlaceTheDropCells)
{
    RowBag("potion.xml", "Cat=\"14\" Index=\"1\"");
    Load(Entry(kGolem, 1, 0, "potion.xml"));
    Place(gObj[kKiller], 1, 10, 10);
    EXPECT_TRUE(Drop());
    ASSERT_EQ(items_.size(), 1u);
    EXPECT_EQ(items_[0].destination, 0);
    EXPECT_LE(std::abs(items_[0].x - 120), 3) << "near the monster, not at the dealer's (10, 10)";
    EXPECT_LE(std::abs(items_[0].y - 130), 3);
}

TEST_F(MonsterItemBagTest, ASocketItemOpensOneToItsCountOfSockets)
{
    RowBag("plate.xml", "Cat=\"8\" Index=\"45\" SocketCount=\"3\"");
    Load(Entry(kGolem, 200, 0, "plate.xml"));
    EXPECT_TRUE(Drop());
    std::set<int> counts;
    for (const drops::DropItemRequest& r : items_)
    {
        ASSERT_EQ(r.code, kSocketPlate);
        counts.insert(static_cast<int>(std::count(std::begin(r.sockets), std::end(r.sockets), DROP_EMPTY_SOCKET)));
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3}));
}

TEST_F(MonsterItemBagTest, ABagOfTheClassClaimsTheWholeDeathDrop)
{
    RowBag("potion.xml", "Cat=\"14\" Index=\"1\"");
    Load(Entry(kGolem, 1, 0, "potion.xml"));
    // Every death would drop zen by the rates.
    g_ItemDropControl.LoadDropRates(Data("rates.dat", "[ItemDropControl]\nZenDropRate=10000\nNoItemRate=9999\n"
                                                      "AppleDropRate=10000\nAppleDropMonsterMaxLevel=400\n"));
    gObj[kMonster].Money = 100;
    ClearGround();
    Kill();
    EXPECT_EQ(items_.size(), 1u);
    EXPECT_EQ(items_[0].code, kPotion);
    EXPECT_TRUE(Ground().empty()) << "no zen and no apple";
}

TEST_F(MonsterItemBagTest, TheSampleBagsLoadAndDropWithAFixedSeed)
{
    gConfigread.SetDataFolder(sample_);
    g_MonsterItemBagManager.LoadBags();
    EXPECT_FALSE(Logged("[error]"));
    ASSERT_EQ(g_MonsterItemBagManager.Bags().size(), 2u);
    Mob(275, 60);
    auto run = [this] {
        items_.clear();
        Seed(11);
        EXPECT_TRUE(Drop());
        std::vector<std::pair<int, int>> out;
        for (const drops::DropItemRequest& r : items_)
            out.emplace_back(r.code, r.level);
        return out;
    };
    const std::vector<std::pair<int, int>> first = run();
    EXPECT_EQ(run(), first);
    EXPECT_FALSE(first.empty());
    EXPECT_LE(first.size(), 5u) << "five drops, zen among them";
}
