// Common bags: the index, which bag answers to a thrown item, the reward steps, the rolls with their cells and
// effect messages, the money cap, the beginner pentagram box and the sample bags.
#include "item_bags_fixture.h"

namespace
{
constexpr int kCoffer = ItemCode(14, 120);
constexpr int kPotion = ItemCode(14, 1);

class CommonItemBagTest : public ItemBagsTest
{
protected:
    // The index with its entries, and the bag files by name.
    void Index(const std::string& entries)
    {
        BagFile("CommonItemBag.xml", "<CommonItemBag><ItemDrop>" + entries + "</ItemDrop></CommonItemBag>");
    }
    static std::string Entry(int code, int level, int minLevel, int count, int effect, const std::string& file)
    {
        return "<Item ItemType=\"" + std::to_string(ItemCategory(code)) + "\" ItemIndex=\"" +
               std::to_string(ItemIndex(code)) + "\" ItemLevel=\"" + std::to_string(level) + "\" MinLevel=\"" +
               std::to_string(minLevel) + "\" DropItemCount=\"" + std::to_string(count) + "\" Effect=\"" +
               std::to_string(effect) + "\">" + file + "</Item>";
    }
    // A bag that always gives one potion, with the Ruud, coin and set chances given.
    void PotionBag(const std::string& file, int ruudRate = 0, int coinRate = 0, int setRate = 0)
    {
        BagFile(file,
                Bag("CommonBag",
                    "<RuudRand><Ruud Rate=\"" + std::to_string(ruudRate) +
                        "\" MinRuud=\"7\" MaxRuud=\"7\" /></RuudRand><RewardCoin><Coin CoinType=\"0\" CoinRate=\"" +
                        std::to_string(coinRate) + "\" MinCoin=\"2\" MaxCoin=\"2\" /></RewardCoin>" +
                        Group(10000, Row("Cat=\"14\" Index=\"1\"")),
                    "SetItemDropRate=\"" + std::to_string(setRate) + "\""));
    }
    std::vector<drops::DropItemRequest> ItemsOf(int code) const
    {
        std::vector<drops::DropItemRequest> out;
        for (const drops::DropItemRequest& r : items_)
        {
            if (r.code == code)
                out.push_back(r);
        }
        return out;
    }
};
} // namespace

TEST_F(CommonItemBagTest, TheIndexReadsEveryEntryAndItsBagFile)
{
    PotionBag("potion.xml");
    Index(Entry(kCoffer, -1, 10, 2, 1, "potion.xml") + "<!-- a comment -->" +
          Entry(kCoffer, 3, 20, 0, 3, "missing.xml"));
    g_CommonItemBagManager.LoadBags();
    const std::vector<CommonItemBag>& bags = g_CommonItemBagManager.Bags();
    ASSERT_EQ(bags.size(), 2u);
    EXPECT_EQ(bags[0].ItemType, 14);
    EXPECT_EQ(bags[0].ItemIndex, 120);
    EXPECT_EQ(bags[0].ItemLevel, 255);
    EXPECT_EQ(bags[0].MinLevel, 10);
    EXPECT_EQ(bags[0].DropItemCount, 2);
    EXPECT_EQ(bags[0].Effect, 1);
    EXPECT_EQ(bags[0].Loaded, 1);
    EXPECT_EQ(bags[1].Loaded, 0) << "a bag whose file is missing stays in the list";
    EXPECT_TRUE(Logged("[error] [CommonItemBag] File " + gConfigread.BuildDataPath("ItemBagManager\\missing.xml") +
                       " not found!"));

    // A reload starts from an empty list; a missing index leaves it empty.
    std::filesystem::remove(dir_.Path() / "ItemBagManager" / "CommonItemBag.xml");
    g_CommonItemBagManager.LoadBags();
    EXPECT_TRUE(g_CommonItemBagManager.Bags().empty());
    EXPECT_TRUE(Logged("[CommonItemBag] File " + gConfigread.BuildDataPath("ItemBagManager\\CommonItemBag.xml") +
                       " not found!"));
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0), 2);
}

TEST_F(CommonItemBagTest, TheFirstBagThatAnswersToTheCodeAndLevelIsOpened)
{
    PotionBag("potion.xml");
    BagFile("grace.xml", Bag("CommonBag", Group(10000, Row("Cat=\"14\" Index=\"13\""))));
    Index(Entry(kCoffer, -1, 0, 1, 0, "potion.xml") + Entry(kCoffer, 3, 0, 1, 0, "grace.xml") +
          Entry(kPotion, 3, 0, 1, 0, "grace.xml"));
    g_CommonItemBagManager.LoadBags();
    Opener();
    struct Case
    {
        const char* name;
        int code;
        int level;
        uint8_t result;
        int given; // -1 nothing
    };
    const Case cases[] = {
        {"a level-3 coffer opens the every-level entry before it", kCoffer, 3, 1, kPotion},
        {"another level: the same", kCoffer, 9, 1, kPotion},
        {"a potion of level 3", kPotion, 3, 1, ItemCode(14, 13)},
        {"a potion of another level: no bag", kPotion, 2, 2, -1},
        {"a code no entry names", ItemCode(14, 121), 0, 2, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        items_.clear();
        EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, c.code, c.level), c.result);
        ASSERT_EQ(items_.size(), c.given < 0 ? 0u : 1u);
        if (c.given >= 0)
        {
            EXPECT_EQ(items_[0].code, c.given);
        }
    }
}

TEST_F(CommonItemBagTest, AUserBelowTheLevelGetsNothingAndKeepsTheBag)
{
    PotionBag("potion.xml", 10000, 10000, 10000);
    Index(Entry(kCoffer, -1, 50, 1, 1, "potion.xml"));
    g_CommonItemBagManager.LoadBags();
    Opener(49);
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0), 0);
    EXPECT_TRUE(items_.empty());
    EXPECT_EQ(gObj[kOpener].lpUserData->Ruud, 0);
    EXPECT_FALSE(Logged("Obtained"));
    EXPECT_FALSE(Logged("Make Reward SetItem"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CommonItemBagTest, TheRewardStepsRunAndAnOpeningWithoutRollsUsesTheBag)
{
    PotionBag("potion.xml", 10000, 10000, 10000);
    Index(Entry(kCoffer, -1, 1, 0, 1, "potion.xml"));
    g_CommonItemBagManager.LoadBags();
    Opener();
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0), 1);
    EXPECT_TRUE(items_.empty()) << "no roll";
    EXPECT_TRUE(Logged("[Opener][Opener] [CommonItemBag] Make Reward SetItem"));
    EXPECT_TRUE(Logged("[Opener][Opener] [CommonItemBag] Ruud Obtained 7"));
    EXPECT_TRUE(Logged("[Opener][Opener] [CommonItemBag] Coin Obtained 2"));
    EXPECT_EQ(gObj[kOpener].lpUserData->Ruud, 7);
    const std::vector<std::vector<uint8_t>> ruud = FramesTo(kOpener, 0xC1, 0xD0);
    ASSERT_EQ(ruud.size(), 1u);
    EXPECT_EQ(ruud[0], (std::vector<uint8_t>{0xC1, 0x10, 0xD0, 0xF1, 7, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(CommonItemBagTest, EachRollThatGivesSendsTheBagsEffect)
{
    struct Case
    {
        int effect;
        int kind; // -1: no message
        bool namesTheCell;
    };
    for (const Case& c :
         {Case{1, 0x00, true}, Case{2, 0x02, true}, Case{3, 0x3A, false}, Case{4, -1, false}, Case{0, -1, false}})
    {
        SCOPED_TRACE(c.effect);
        ClearSent();
        items_.clear();
        g_CommonItemBagManager.Clear();
        PotionBag("potion.xml");
        Index(Entry(kCoffer, -1, 1, 2, c.effect, "potion.xml"));
        g_CommonItemBagManager.LoadBags();
        Opener();
        EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0), 1);
        const std::vector<std::vector<uint8_t>> effects = Effects();
        if (c.kind < 0)
        {
            EXPECT_TRUE(effects.empty());
            continue;
        }
        ASSERT_EQ(effects.size(), 2u);
        ASSERT_EQ(items_.size(), 2u);
        for (size_t i = 0; i < effects.size(); ++i)
        {
            // Each roll has a cell of its own within three of the opener; effects 1 and 2 name it, 3 the opener.
            const drops::DropItemRequest& r = items_[i];
            EXPECT_LE(std::abs(r.x - 120), 3);
            EXPECT_LE(std::abs(r.y - 130), 3);
            const uint8_t first = c.namesTheCell ? static_cast<uint8_t>(r.x) : 0x00;
            const uint8_t second = c.namesTheCell ? static_cast<uint8_t>(r.y) : kOpener;
            const std::vector<uint8_t> expected{0xC1, 0x07, 0xF3, 0x40, static_cast<uint8_t>(c.kind), first, second};
            EXPECT_EQ(effects[i], expected);
        }
    }
}

TEST_F(CommonItemBagTest, ARollThatGivesNothingKeepsTheBagWhatTheOthersGaveStays)
{
    BagFile("half.xml",
            Bag("CommonBag", Group(5000, Row("Cat=\"14\" Index=\"1\"")) + Group(5000, Row("Cat=\"32\" Index=\"0\""))));
    Index(Entry(kCoffer, -1, 1, 6, 1, "half.xml") + Entry(kPotion, -1, 1, 3, 1, "missing.xml"));
    g_CommonItemBagManager.LoadBags();
    Opener();
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0), 0);
    EXPECT_EQ(Effects().size(), items_.size());
    EXPECT_GT(items_.size(), 0u);
    EXPECT_LT(items_.size(), 6u);

    items_.clear();
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kPotion, 0), 0) << "a bag whose file is missing";
    EXPECT_TRUE(items_.empty());
}

TEST_F(CommonItemBagTest, AnItemGoesToTheRollsCellWithTheRowsValues)
{
    const CommonItemBag bag =
        LoadCommon(Group(10000, Row("Cat=\"14\" Index=\"1\" Durability=\"3\" PeriodItem=\"600\"")));
    Opener();
    struct Case
    {
        const char* name;
        int destination;
        int x;
        int y;
        int expectX;
        int expectY;
    };
    const Case cases[] = {
        {"the given cell", 0, 100, 101, 100, 101},
        {"one coordinate given", 0, 0, 101, 0, 101},
        {"no cell: the opener's", 0, 0, 0, 120, 130},
        {"destination 255: no cell", 255, 100, 101, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        items_.clear();
        EXPECT_TRUE(bag.DropItem(kOpener, c.destination, c.x, c.y));
        ASSERT_EQ(items_.size(), 1u);
        const drops::DropItemRequest& r = items_[0];
        EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(c.expectX, c.expectY));
        EXPECT_EQ(r.destination, c.destination);
        EXPECT_EQ(r.creator, kOpener);
        EXPECT_EQ(r.lootOwner, kOpener);
        EXPECT_EQ(r.durability, 3);
        EXPECT_EQ(r.expiry, 600);
    }
    EXPECT_TRUE(Logged("[Opener][Opener] [CommonItemBag] Item:(Small Healing Draught)7169 Level:0 Durability:3  op1:0 "
                       "op2:0 op3:0 ExOp:0 Anc:0 SocketCount:255/255/255/255/255 Element:0  PerodItem:600"));
}

TEST_F(CommonItemBagTest, TheMoneyOutcomeDropsOnTheOpenersCellUpToTheCap)
{
    // A single group of rate 0: every first roll but 0 is money.
    const CommonItemBag bag = LoadCommon(Group(0, Row("Cat=\"14\" Index=\"1\"")), "", 300, 300);
    OBJECT_DATA& u = Opener();
    ClearGround();
    EXPECT_TRUE(bag.DropItem(kOpener, 0, 100, 100));
    const std::vector<const CMapItem*> ground = Ground();
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0]->m_Code, ITEM_CODE_ZEN);
    EXPECT_EQ(ground[0]->m_BuyPrice, 300u);
    EXPECT_EQ(ground[0]->X, 120) << "not the roll's cell";
    EXPECT_EQ(ground[0]->Y, 130);
    EXPECT_TRUE(Logged("[CommonItemBag] Drop Zen [Opener][Opener] [300 Zen]"));

    ClearGround();
    u.Money = 2000000005;
    EXPECT_TRUE(bag.DropItem(kOpener, 0, 0, 0)) << "refused at the cap, and still counted";
    EXPECT_EQ(u.Money, 2000000000);
    EXPECT_TRUE(Ground().empty());
}

TEST_F(CommonItemBagTest, TheBeginnerPentagramBoxGivesItsFiveFixedItemsOnTheOpenersCell)
{
    const CommonItemBag bag = LoadCommon(Group(10000, Row("Cat=\"14\" Index=\"1\"")), "IsPentagramBeginner=\"1\"");
    Opener();
    EXPECT_TRUE(bag.DropItem(kOpener, 255, 0, 0));
    ASSERT_EQ(items_.size(), 5u);
    for (size_t i = 0; i < items_.size(); ++i)
    {
        SCOPED_TRACE(i);
        const drops::DropItemRequest& r = items_[i];
        EXPECT_EQ(std::make_tuple(r.destination, r.x, r.y), std::make_tuple(0, 120, 130));
        EXPECT_EQ(r.element & 0xF0, 0x10);
        EXPECT_EQ(r.element, items_[0].element) << "one element for all five";
        EXPECT_EQ(r.lootOwner, kOpener);
        EXPECT_EQ(std::make_tuple(r.level, r.skill, r.luck, r.option, r.excellent, r.setOption, r.expiry),
                  std::make_tuple(0, 0, 0, 0, 0, 0, int64_t{0}));
        const std::vector<uint8_t> sockets(std::begin(r.sockets), std::end(r.sockets));
        const std::vector<uint8_t> expected =
            i == 0 ? std::vector<uint8_t>{254, 254, 254, 254, 255} : std::vector<uint8_t>{14, 255, 255, 255, 255};
        EXPECT_EQ(sockets, expected);
    }
    EXPECT_EQ(LoggedCount("[PentagramSystem] Beginner Pentagram Box Throw [Opener][Opener]"), 5);
}

TEST_F(CommonItemBagTest, TheSampleCoffersOpenWithAFixedSeed)
{
    gConfigread.SetDataFolder(sample_);
    g_CommonItemBagManager.LoadBags();
    EXPECT_FALSE(Logged("[error]"));
    ASSERT_EQ(g_CommonItemBagManager.Bags().size(), 3u);
    for (const CommonItemBag& bag : g_CommonItemBagManager.Bags())
        EXPECT_EQ(bag.Loaded, 1) << bag.FilePath;
    Opener(90);
    Seed(7);
    const uint8_t first = g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0);
    const std::vector<drops::DropItemRequest> firstItems = items_;
    items_.clear();
    Seed(7);
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, kCoffer, 0), first);
    ASSERT_EQ(items_.size(), firstItems.size());
    for (size_t i = 0; i < items_.size(); ++i)
        EXPECT_EQ(std::make_pair(items_[i].code, items_[i].level),
                  std::make_pair(firstItems[i].code, firstItems[i].level));
    // The ember coffer of level 0 rolls three times; of level 1 it is the beginner pentagram box.
    items_.clear();
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, ItemCode(14, 121), 0), 1);
    EXPECT_EQ(items_.size(), 3u);
    items_.clear();
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, ItemCode(14, 121), 1), 1);
    EXPECT_EQ(items_.size(), 5u);
    EXPECT_EQ(g_CommonItemBagManager.UseBag(kOpener, ItemCode(14, 121), 1 + 256), 1) << "levels compare as bytes";
}
