// The reward bag file: the three roots, the failures that leave a bag out, the rows by their method, the windows
// of the groups, and the roll of one outcome with its level, options, excellent options, sockets and element.
#include "item_bags_fixture.h"

#include <bit>
#include <climits>
#include <set>

namespace
{
constexpr int kPotion = ItemCode(14, 1);
constexpr int kGrace = ItemCode(14, 13);
constexpr int kSabre = ItemCode(0, 2);
constexpr int kSocketBlade = ItemCode(0, 26);
constexpr int kEmberPentagram = ItemCode(12, 200);
constexpr int kPentagram = ItemCode(12, 144);
constexpr int kSpiritCompanion = ItemCode(14, 300);

const std::string kRewards =
    "<RuudRand><Ruud Rate=\"1200\" MinRuud=\"3\" MaxRuud=\"9\" /></RuudRand>"
    "<RewardCoin><Coin CoinType=\"1\" CoinRate=\"700\" MinCoin=\"2\" MaxCoin=\"4\" /></RewardCoin>";

class ItemBagFileTest : public ItemBagsTest
{
protected:
    // Rolls one row alone (a single group of rate 10000, so never money) many times under the rules.
    std::vector<ItemBagRolledItem> RollRow(const std::string& attributes, int times = 200, ItemBagRollRules rules = {},
                                           const std::string& weights = "")
    {
        bag_ = LoadCommon(Group(10000, Row(attributes)), "", 0, 0, weights);
        EXPECT_EQ(bag_.Loaded, 1);
        std::vector<ItemBagRolledItem> out;
        for (int i = 0; i < times; ++i)
        {
            int32_t money = 0;
            ItemBagRolledItem item;
            EXPECT_EQ(bag_.Roll(rules, money, item), ItemBagOutcome::Item);
            out.push_back(item);
        }
        return out;
    }

    CommonItemBag bag_;
};

std::string Code(int code)
{
    return "Cat=\"" + std::to_string(ItemCategory(code)) + "\" Index=\"" + std::to_string(ItemIndex(code)) + "\"";
}

std::vector<uint8_t> Sockets(const ItemBagRolledItem& item)
{
    return {std::begin(item.sockets), std::end(item.sockets)};
}
} // namespace

TEST_F(ItemBagFileTest, EachRootReadsItsNameAndItsOwnRootRates)
{
    const std::string settings =
        "<Settings><name>Settings Name</name><zen min=\"10\" max=\"20\" />"
        "<excoption op1=\"1\" op2=\"2\" op4=\"3\" op8=\"4\" op16=\"5\" op32=\"6\" /></Settings>";
    const std::string body = "<Name>Root Name</Name>" + settings + kRewards + Group(3000, Row(Code(kPotion))) +
                             Group(5000, Row(Code(kGrace)) + Row(Code(kSabre)));
    struct Case
    {
        const ItemBagKind& kind;
        const char* name;
        int32_t pentagramBeginner;
        int32_t setRate;
    };
    for (const Case& c : {Case{COMMON_BAG_KIND, "Settings Name", 1, 150}, Case{EVENT_BAG_KIND, "Root Name", 0, 150},
                          Case{MONSTER_BAG_KIND, "Settings Name", 0, 77}})
    {
        SCOPED_TRACE(c.kind.root);
        const std::string path =
            BagFile("kind.xml", std::string("<") + c.kind.root + " IsPentagramBeginner=\"1\" SetItemDropRate=\"150\">" +
                                    body + "</" + c.kind.root + ">");
        MonsterItemBag bag;
        bag.Clear();
        bag.SetItemDropRate = 77; // a monster bag's chance comes from its index
        bag.LoadContents(path, c.kind);
        EXPECT_EQ(bag.Loaded, 1);
        EXPECT_EQ(bag.Name, c.name);
        EXPECT_EQ(bag.IsPentagramBeginner, c.pentagramBeginner);
        EXPECT_EQ(bag.SetItemDropRate, c.setRate);
        EXPECT_EQ(std::make_pair(bag.MinZen, bag.MaxZen), std::make_pair(10, 20));
        EXPECT_EQ(bag.ExcOptionWeights, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(bag.ExcOptionPool.Count(), 6);
        EXPECT_EQ(bag.ExcOptionPool.Total(), 21);
        EXPECT_EQ((std::vector<int32_t>{bag.RuudRate, bag.MinRuud, bag.MaxRuud}), (std::vector<int32_t>{1200, 3, 9}));
        EXPECT_EQ((std::vector<int32_t>{bag.CoinType, bag.CoinRate, bag.MinCoin, bag.MaxCoin}),
                  (std::vector<int32_t>{1, 700, 2, 4}));
        ASSERT_EQ(bag.Drops.size(), 2u);
        EXPECT_EQ(bag.Drops[0].Total, 3000);
        EXPECT_EQ(bag.Drops[1].Total, 8000);
        EXPECT_EQ(bag.Drops[1].Items.size(), 2u);
    }
}

TEST_F(ItemBagFileTest, AMalformedBagIsReportedAndGivesNothing)
{
    struct Case
    {
        const char* name;
        const char* file; // none: the file is missing
        const char* box;
        const char* keptName;
        size_t keptGroups;
    };
    const std::string twoGroups = Group(4000, Row(Code(kPotion))) + Group(4000, Row(Code(kGrace)));
    const std::string bad = Bag("MonsterBag", Group(4000, Row(Code(kPotion))) +
                                                  Group(4000, Row(Code(kGrace) + " MinLvl=\"5\" MaxLvl=\"4\"")));
    const std::string badMethod =
        Bag("MonsterBag", Group(4000, Row(Code(kPotion))) + Group(4000, Row(Code(kGrace) + " MethodExc=\"5\"")));
    const std::string reversedMoney = Bag("MonsterBag", twoGroups, "", 100, 99);
    const Case cases[] = {
        {"a missing file", nullptr, "[MonsterItemBag] File %s not found!", "", 0},
        {"zen minimum above its maximum", reversedMoney.c_str(), "[MonsterItemBag] %s\n[Error] MinMoney > MaxMoney",
         "Test Bag", 0},
        {"a row's level range reversed", bad.c_str(), "[MonsterItemBag] %s\n[Error] MinLevel > MaxLevel", "Test Bag",
         1},
        {"an excellent method of 5", badMethod.c_str(), "[MonsterItemBag] %s\n[Error] MethodExc is Incorrect.!",
         "Test Bag", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log_->Clear();
        const std::string path =
            c.file != nullptr ? BagFile("bad.xml", c.file) : gConfigread.BuildDataPath("ItemBagManager\\missing.xml");
        MonsterItemBag bag;
        bag.Clear();
        bag.LoadFile(path);
        char box[600];
        std::snprintf(box, sizeof(box), c.box, path.c_str());
        EXPECT_TRUE(Logged(std::string("[error] ") + box));
        EXPECT_EQ(bag.Loaded, 0);
        EXPECT_EQ(bag.Name, c.keptName);
        EXPECT_EQ(bag.Drops.size(), c.keptGroups);
        int32_t money = 0;
        ItemBagRolledItem item;
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(bag.Roll(ItemBagRollRules{}, money, item), ItemBagOutcome::Nothing);
    }
}

TEST_F(ItemBagFileTest, AFileWithoutItsRootEndsLoadedWithNothingInIt)
{
    CommonItemBag bag;
    bag.Clear();
    bag.LoadFile(BagFile("other.xml", "<EventBag><Name>x</Name>" + Group(10000, Row(Code(kPotion))) + "</EventBag>"));
    EXPECT_EQ(bag.Loaded, 1);
    EXPECT_TRUE(bag.Drops.empty());
    EXPECT_EQ(bag.Name, "");
    int32_t money = 0;
    ItemBagRolledItem item;
    EXPECT_EQ(bag.Roll(ItemBagRollRules{}, money, item), ItemBagOutcome::Nothing) << "no groups: not even money";
}

TEST_F(ItemBagFileTest, ARowReadsOnlyTheAttributesOfItsMethod)
{
    const CommonItemBag bag = LoadCommon(
        Group(10000,
              Row("Cat=\"16\" Index=\"0\" MethodExc=\"1\" MinExc=\"2\" MaxExc=\"1\" ExcRate=\"50\" SocketCount=\"3\"") +
                  Row("Cat=\"32\" Index=\"0\" MethodExc=\"2\" ExcRate=\"40\" MaxExc=\"3\" MinExc=\"1\"") +
                  Row("Cat=\"-1\" Index=\"0\" MethodExc=\"4\" Exc=\"0;5;7\" SocketCount=\"2\"") +
                  Row("Cat=\"0\" Index=\"26\" MethodExc=\"-1\" SocketCount=\"4\" Exc=\"1\" MinExc=\"3\"")));
    ASSERT_EQ(bag.Drops.size(), 1u);
    const std::vector<ITEMBAG_ITEM>& rows = bag.Drops[0].Items;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ItemCode, 8192);
    EXPECT_EQ(rows[0].MinExc, 2);
    EXPECT_EQ(rows[0].MaxExc, 2);
    EXPECT_EQ(rows[0].ExcRate, 0);
    EXPECT_EQ(rows[0].SocketCount, 0) << "sockets are read only without an excellent method";
    EXPECT_EQ(rows[1].ItemCode, -1);
    EXPECT_EQ(rows[1].ExcRate, 40);
    EXPECT_EQ(rows[1].MaxExcRated, 3);
    EXPECT_EQ(rows[1].MinExc + rows[1].MaxExc, 0);
    EXPECT_EQ(rows[2].ItemCode, -1);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(rows[2].Exc), std::begin(rows[2].Exc) + 4),
              (std::vector<uint8_t>{0, 5, 7, 255}));
    EXPECT_EQ(rows[3].SocketCount, 4);
    EXPECT_EQ(rows[3].Exc[0], 255);
    EXPECT_EQ(rows[3].MinExc, 0);
}

TEST_F(ItemBagFileTest, ARewardCoinAfterADropIsReadAsTheCoinAndAsAnEmptyGroup)
{
    const CommonItemBag bag = LoadCommon(Group(6000, Row(Code(kPotion))) +
                                         "<RewardCoin Rate=\"0\"><Coin CoinType=\"0\" CoinRate=\"10000\" MinCoin=\"1\" "
                                         "MaxCoin=\"1\" /></RewardCoin>");
    EXPECT_EQ(bag.CoinRate, 10000);
    ASSERT_EQ(bag.Drops.size(), 2u);
    EXPECT_TRUE(bag.Drops[1].Items.empty());
    EXPECT_EQ(bag.Drops[1].Total, 6000);
}

TEST_F(ItemBagFileTest, TheGroupsWindowsStackDownFromTheTopInFileOrder)
{
    const std::string a = Row(Code(kPotion));
    const std::string b = Row(Code(kGrace));
    const std::string c = Row(Code(kSabre));
    struct Case
    {
        const char* name;
        std::string groups;
        int32_t roll;
        int expected; // -1 none
    };
    const Case cases[] = {
        {"the second group's window starts at 10000 - 8000", Group(3000, a) + Group(5000, b), 2000, kGrace},
        {"and ends below 10000 - 3000", Group(3000, a) + Group(5000, b), 6999, kGrace},
        {"the first group owns the top", Group(3000, a) + Group(5000, b), 7000, kPotion},
        {"and every roll below the windows", Group(3000, a) + Group(5000, b), 1999, kPotion},
        {"a group without rows is passed over to the first", Group(3000, a) + Group(5000) + Group(1000, c), 3000,
         kPotion},
        {"the last group's window", Group(3000, a) + Group(5000) + Group(1000, c), 1000, kSabre},
        {"an empty first group gives none", Group(3000) + Group(5000, b), 9000, -1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        const CommonItemBag bag = LoadCommon(k.groups);
        const ITEMBAG_ITEM* row = bag.PickItem(k.roll);
        EXPECT_EQ(row != nullptr ? row->ItemCode : -1, k.expected);
    }
}

TEST_F(ItemBagFileTest, TheFirstRollAboveTheTotalOfAllRatesIsMoney)
{
    struct Case
    {
        const char* name;
        std::string groups;
        double itemShare;
    };
    const Case cases[] = {
        {"rates 3000 and 5000: rolls 0-8000 are item rolls",
         Group(3000, Row(Code(kPotion))) + Group(5000, Row(Code(kGrace))), 8001.0 / 10000},
        {"rates adding up to 9999 never give money", Group(9000, Row(Code(kPotion))) + Group(999, Row(Code(kGrace))),
         1.0},
        {"a single group of rate 0: only the roll 0 is an item", Group(0, Row(Code(kPotion))), 1.0 / 10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CommonItemBag bag = LoadCommon(c.groups, "", 40, 60);
        constexpr int kRolls = 20000;
        int items = 0;
        for (int i = 0; i < kRolls; ++i)
        {
            int32_t money = 0;
            ItemBagRolledItem item;
            const ItemBagOutcome o = bag.Roll(ItemBagRollRules{}, money, item);
            items += o == ItemBagOutcome::Item ? 1 : 0;
            if (o == ItemBagOutcome::Money)
            {
                ASSERT_TRUE(money >= 40 && money <= 60) << money;
            }
        }
        EXPECT_TRUE(NearShare(items, kRolls, c.itemShare));
    }
}

TEST_F(ItemBagFileTest, LevelSkillLuckAndOptionFollowTheRow)
{
    std::set<int> levels;
    std::set<int> skills;
    std::set<int> lucks;
    std::set<int> options;
    for (const ItemBagRolledItem& item : RollRow(Code(kSabre) + " MinLvl=\"3\" MaxLvl=\"6\" Skill=\"2\" Luck=\"3\" "
                                                                "Option=\"1\""))
    {
        levels.insert(item.level);
        skills.insert(item.skill);
        lucks.insert(item.luck);
        options.insert(item.option);
    }
    EXPECT_EQ(levels, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(skills, (std::set<int>{0, 1})) << "2: one in two";
    EXPECT_EQ(lucks, (std::set<int>{0})) << "3: none";
    EXPECT_EQ(options, (std::set<int>{0, 1, 2, 3}));

    // The reward-storage road: any non-zero skill gives it, any non-zero luck one in two.
    skills.clear();
    lucks.clear();
    for (const ItemBagRolledItem& item :
         RollRow(Code(kSabre) + " Skill=\"3\" Luck=\"5\"", 100, ItemBagRollRules{false, true, true, true}))
    {
        skills.insert(item.skill);
        lucks.insert(item.luck);
    }
    EXPECT_EQ(skills, (std::set<int>{1}));
    EXPECT_EQ(lucks, (std::set<int>{0, 1}));
}

TEST_F(ItemBagFileTest, TheExcellentOptionsOfEachMethod)
{
    const std::string noWeights = "op1=\"0\" op2=\"0\" op4=\"0\" op8=\"0\" op16=\"0\" op32=\"0\"";
    const std::string twoWeights = "op1=\"5\" op2=\"5\" op4=\"0\" op8=\"0\" op16=\"0\" op32=\"0\"";
    struct Case
    {
        const char* name;
        std::string weights;
        std::string row;
        std::function<void(const ItemBagRolledItem&)> check;
    };
    const Case cases[] = {
        {"method 4 names options 0 and 5 and the extra option 7", "", Code(kSabre) + " MethodExc=\"4\" Exc=\"0;5;7\"",
         [](const ItemBagRolledItem& i) {
             EXPECT_EQ(i.excellent, 0x21);
             EXPECT_EQ(Sockets(i), (std::vector<uint8_t>{7, 255, 255, 255, 255}));
         }},
        {"method 4 with 254 rolls the given count by the item's kind", "",
         Code(kSabre) + " MethodExc=\"4\" Exc=\"254;3\"",
         [](const ItemBagRolledItem& i) {
             const auto extra =
                 std::count_if(std::begin(i.sockets), std::end(i.sockets), [](uint8_t s) { return s != 255; });
             EXPECT_EQ(std::popcount(static_cast<unsigned>(i.excellent)) + extra, 3);
         }},
        {"method 4 with 253 gives none", "", Code(kSabre) + " MethodExc=\"4\" Exc=\"253;3\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(i.excellent, 0); }},
        {"method 1 with MaxExc below MinExc: exactly MinExc bits", "",
         Code(kSabre) + " MethodExc=\"1\" MinExc=\"2\" MaxExc=\"1\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(std::popcount(static_cast<unsigned>(i.excellent)), 2); }},
        {"method 1 draws uniformly when every weight is 0", noWeights,
         Code(kSabre) + " MethodExc=\"1\" MinExc=\"6\" MaxExc=\"6\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(i.excellent, 0x3F); }},
        {"method 1 asks no more bits than the weights can give", twoWeights,
         Code(kSabre) + " MethodExc=\"1\" MinExc=\"4\" MaxExc=\"6\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(i.excellent, 0x03); }},
        {"method 1 with MinExc 0 gives none", "", Code(kSabre) + " MethodExc=\"1\" MinExc=\"0\" MaxExc=\"3\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(i.excellent, 0); }},
        {"method 2 at a chance of 100 with at most one option", "",
         Code(kSabre) + " MethodExc=\"2\" ExcRate=\"100\" MaxExc=\"1\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(std::popcount(static_cast<unsigned>(i.excellent)), 1); }},
        {"method 2 at a chance of 0", "", Code(kSabre) + " MethodExc=\"2\" ExcRate=\"0\" MaxExc=\"6\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(i.excellent, 0); }},
        {"method 3 of an ordinary kind: all six", "", Code(kSabre) + " MethodExc=\"3\"",
         [](const ItemBagRolledItem& i) { EXPECT_EQ(i.excellent, 0x3F); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const ItemBagRolledItem& item : RollRow(c.row, 40, {}, c.weights))
            c.check(item);
    }
}

TEST_F(ItemBagFileTest, MethodThreeGivesTheKindsTheirFixedSets)
{
    struct Case
    {
        int kindA;
        int mask;
        std::vector<uint8_t> sockets;
    };
    for (const Case& c : {Case{14, 0x27, {6, 7, 255, 255, 255}}, Case{15, 0x06, {6, 7, 8, 255, 255}}})
    {
        SCOPED_TRACE(c.kindA);
        ItemAttribute[kGrace].KindA = static_cast<uint8_t>(c.kindA);
        const ItemBagRolledItem item = RollRow(Code(kGrace) + " MethodExc=\"3\"", 1)[0];
        EXPECT_EQ(item.excellent, c.mask);
        EXPECT_EQ(Sockets(item), c.sockets);
    }
}

TEST_F(ItemBagFileTest, SocketsOfSocketItemsByTheRoadsRule)
{
    struct Case
    {
        const char* name;
        int code;
        int socketCount;
        bool oneToCount;
        std::set<int> openCounts;
    };
    const Case cases[] = {
        {"common: the row's count", kSocketBlade, 3, false, {3}},
        {"common: 255 opens 0 to 5", kSocketBlade, 255, false, {0, 1, 2, 3, 4, 5}},
        {"common: more than five stop at five", kSocketBlade, 9, false, {5}},
        {"event and monster: 1 to the count", kSocketBlade, 3, true, {1, 2, 3}},
        {"event and monster: a count of 0 opens none", kSocketBlade, 0, true, {0}},
        {"not a socket item", kSabre, 3, false, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (const ItemBagRolledItem& item :
             RollRow(Code(c.code) + " SocketCount=\"" + std::to_string(c.socketCount) + "\"", 300,
                     ItemBagRollRules{true, c.oneToCount, false, true}))
        {
            const auto open = std::count(std::begin(item.sockets), std::end(item.sockets), DROP_EMPTY_SOCKET);
            seen.insert(static_cast<int>(open));
            EXPECT_TRUE(std::all_of(item.sockets + open, std::end(item.sockets), [](uint8_t s) { return s == 255; }));
        }
        EXPECT_EQ(seen, c.openCounts);
    }
}

TEST_F(ItemBagFileTest, ElementalAndPentagramItemsTakeTheirElementAndSlots)
{
    // The elemental family opens sockets by the count again and takes the element, drawn for 0 and 255.
    ItemBagRolledItem ember = RollRow(Code(kEmberPentagram) + " SocketCount=\"2\" ElementType=\"3\"", 1)[0];
    EXPECT_EQ(ember.element, 3);
    EXPECT_EQ(Sockets(ember), (std::vector<uint8_t>{254, 254, 255, 255, 255}));
    std::set<int> drawn;
    for (const ItemBagRolledItem& item : RollRow(Code(kEmberPentagram) + " ElementType=\"255\"", 200))
        drawn.insert(item.element);
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5}));
    // A pentagram item: the element with bit 0x10 and one open slot.
    const ItemBagRolledItem pentagram = RollRow(Code(kPentagram) + " ElementType=\"4\"", 1)[0];
    EXPECT_EQ(pentagram.element, 0x14);
    EXPECT_EQ(Sockets(pentagram), (std::vector<uint8_t>{1, 255, 255, 255, 255}));
}

TEST_F(ItemBagFileTest, ACompanionCarriesItsEvolutionCodeExceptOnTheMonsterRoad)
{
    const std::string row = Code(kSpiritCompanion) + " PexiEvolutionCat=\"14\" PexiEvolutionIndex=\"301\"";
    const int evolution = ItemCode(14, 301);
    EXPECT_EQ(Sockets(RollRow(row, 1)[0]),
              (std::vector<uint8_t>{static_cast<uint8_t>(evolution >> 8), static_cast<uint8_t>(evolution % 512), 255,
                                    255, 255}));
    EXPECT_EQ(Sockets(RollRow(row, 1, ItemBagRollRules{true, true, false, false})[0]),
              (std::vector<uint8_t>{255, 255, 255, 255, 255}));
}

TEST_F(ItemBagFileTest, ARowThatGivesNothingEndsTheRoll)
{
    bag_ = LoadCommon(Group(10000, Row("Cat=\"32\" Index=\"0\"")));
    int32_t money = 0;
    ItemBagRolledItem item;
    EXPECT_EQ(bag_.Roll(ItemBagRollRules{}, money, item), ItemBagOutcome::Nothing);
}

TEST(ItemBagRandomTest, RandomInRangeStaysWithinItsEnds)
{
    struct Case
    {
        int32_t min;
        int32_t max;
    };
    for (const Case& c : {Case{5, 4}, Case{5, 5}, Case{0, 9}, Case{-3, 3}, Case{INT_MIN, INT_MAX}, Case{7, -100}})
    {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        for (int i = 0; i < 200; ++i)
        {
            const int32_t r = RandomInRange(c.min, c.max);
            if (c.max < c.min)
                ASSERT_EQ(r, c.min);
            else
                ASSERT_TRUE(r >= c.min && r <= c.max) << r;
        }
    }
}

TEST(ItemBagRandomTest, RandomExcellentMaskGivesDistinctBitsAndKeepsTheSeededSequence)
{
    struct Case
    {
        int32_t maxCount;
        std::set<int> counts;
    };
    platform::srand(99);
    for (const Case& c : {Case{0, {1}}, Case{1, {1}}, Case{3, {1, 2, 3}}, Case{9, {1, 2, 3, 4, 5, 6}}})
    {
        SCOPED_TRACE(c.maxCount);
        std::set<int> counts;
        for (int i = 0; i < 400; ++i)
        {
            const int32_t mask = RandomExcellentMask(c.maxCount);
            ASSERT_EQ(mask & ~0x3F, 0);
            counts.insert(std::popcount(static_cast<unsigned>(mask)));
        }
        EXPECT_EQ(counts, c.counts);
    }
    // The masks follow the seed: the same seed repeats them, another seed gives others, even within one second.
    auto masks = [](uint32_t seed) {
        platform::srand(seed);
        std::vector<int32_t> out;
        for (int i = 0; i < 20; ++i)
            out.push_back(RandomExcellentMask(6));
        return out;
    };
    EXPECT_EQ(masks(1234), masks(1234));
    EXPECT_NE(masks(1234), masks(4321));
}
