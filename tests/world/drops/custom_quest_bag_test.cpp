// The custom quest reward bag: its three outcomes, the item draws with their options, and its loading.
#include "item_bags_fixture.h"

namespace
{
constexpr int kSocketBlade = ItemCode(0, 26);
constexpr int kEmberPentagram = ItemCode(12, 200);

class CustomQuestBagTest : public ItemBagsTest
{
protected:
    void Reward(const std::string& root, const std::string& groups)
    {
        Data("Character/CustomQuest/CustomQuestReward.xml",
             "<CustomQuestReward " + root + ">" + groups + "</CustomQuestReward>");
        g_CustomQuestBag.LoadData();
    }
    static std::string List(int rate, int count, const std::string& rows)
    {
        return "<itemlist Rate=\"" + std::to_string(rate) + "\" ItemCount=\"" + std::to_string(count) + "\">" + rows +
               "</itemlist>";
    }
    static std::string Item(int code, const std::string& more = "")
    {
        return "<Item Cat=\"" + std::to_string(ItemCategory(code)) + "\" Index=\"" + std::to_string(ItemIndex(code)) +
               "\" " + more + " />";
    }
    std::string Path() const { return gConfigread.BuildDataPath("\\Character\\CustomQuest\\CustomQuestReward.xml"); }
};
} // namespace

TEST_F(CustomQuestBagTest, EachOpeningGivesMoneyRuudOrItemDraws)
{
    struct Case
    {
        const char* name;
        const char* root;
        int result;
        int money;
        int ruud;
        size_t items;
    };
    const Case cases[] = {
        {"no item chance: the money", "ItemDropRate=\"0\" DropMoney=\"700\"", 2, 700, 0, 0},
        {"a sure Ruud chance: Ruud and never items",
         "ItemDropRate=\"10000\" RuudGainRate=\"10000\" MinValue=\"8\" MaxValue=\"8\"", 3, 0, 8, 0},
        {"no Ruud: as many draws as the last group's count", "ItemDropRate=\"10000\" RuudGainRate=\"0\"", 1, 0, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        items_.clear();
        Reward(c.root, List(6000, 1, Item(ItemCode(14, 13))) + List(4000, 3, Item(ItemCode(14, 14))));
        OBJECT_DATA& u = Opener();
        EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), c.result);
        EXPECT_EQ(u.Money, c.money);
        EXPECT_EQ(u.lpUserData->Ruud, c.ruud);
        EXPECT_EQ(items_.size(), c.items);
        for (const drops::DropItemRequest& r : items_)
            EXPECT_EQ(std::make_tuple(r.creator, r.lootOwner, r.destination, r.x, r.y, r.durability),
                      std::make_tuple(kOpener, kOpener, 0, 120, 130, 0));
    }
    EXPECT_EQ(FramesTo(kOpener, 0xC1, 0xD0).size(), 1u) << "the Ruud amount message";
}

TEST_F(CustomQuestBagTest, TheMoneyOutcomeStopsAtTheMoneyCap)
{
    Reward("ItemDropRate=\"0\" DropMoney=\"2000000000\"", "");
    OBJECT_DATA& u = Opener();
    u.Money = 5;
    EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), 2);
    EXPECT_EQ(u.Money, 2000000000);
}

TEST_F(CustomQuestBagTest, ADrawsItemTakesTheRowsOptionsSocketsAndElement)
{
    Reward("ItemDropRate=\"10000\"",
           List(10000, 1, Item(kSocketBlade, "MinLvl=\"4\" MaxLvl=\"4\" Skill=\"3\" Luck=\"1\" SocketCount=\"2\" "
                                             "ExcRate=\"100\" MaxExc=\"65\" PeriodItem=\"90\"")));
    Opener();
    EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), 1);
    ASSERT_EQ(items_.size(), 1u);
    const drops::DropItemRequest& r = items_[0];
    EXPECT_EQ(std::make_tuple(r.code, r.level, r.skill, r.luck, r.excellent, r.expiry),
              std::make_tuple(kSocketBlade, 4, 1, 1, 0x3F, int64_t{90}));
    EXPECT_EQ(std::vector<uint8_t>(std::begin(r.sockets), std::end(r.sockets)),
              (std::vector<uint8_t>{254, 254, 255, 255, 255}));
    EXPECT_EQ(r.element, 0);

    items_.clear();
    Reward("ItemDropRate=\"10000\"", List(10000, 4, Item(kEmberPentagram, "ElementType=\"255\"")));
    EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), 1);
    ASSERT_EQ(items_.size(), 4u);
    for (const drops::DropItemRequest& item : items_)
        EXPECT_TRUE(item.element >= 1 && item.element <= 5) << int{item.element};
}

TEST_F(CustomQuestBagTest, ARowThatNamesNoItemEndsTheDraws)
{
    Reward("ItemDropRate=\"10000\"", List(10000, 3, "<Item Cat=\"40\" Index=\"1\" />"));
    Opener();
    EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), 0);
    EXPECT_TRUE(items_.empty());
    Reward("ItemDropRate=\"10000\"", List(10000, 3, ""));
    EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), 0) << "a group without rows";
}

TEST_F(CustomQuestBagTest, LoadingKeepsOrStopsAsItsFailuresSay)
{
    Reward("ItemDropRate=\"5000\"", List(1000, 1, Item(ItemCode(14, 13))) + List(2000, 2, Item(ItemCode(14, 14))));
    EXPECT_TRUE(Logged("[CustomQuest Reward] ItemBag Load successfull"));
    ASSERT_EQ(g_CustomQuestBag.Groups.size(), 2u);
    EXPECT_EQ(g_CustomQuestBag.Groups[1].Total, 3000);

    // A reload leaves exactly the new file's groups.
    Reward("ItemDropRate=\"5000\"", List(1000, 1, Item(ItemCode(14, 14))));
    ASSERT_EQ(g_CustomQuestBag.Groups.size(), 1u);
    EXPECT_EQ(g_CustomQuestBag.Groups[0].Items[0].Index, 14);

    // A level range reversed stops the load: the groups before it stay, no success line.
    log_->Clear();
    Reward("ItemDropRate=\"5000\"", List(1000, 1, Item(ItemCode(14, 13))) +
                                        List(1000, 1, Item(ItemCode(14, 14), "MinLvl=\"3\" MaxLvl=\"2\"")));
    EXPECT_TRUE(Logged("[error] [CustomQuest Reward] " + Path() + "\n[Error] MinLvl > MaxLvl"));
    EXPECT_FALSE(Logged("ItemBag Load successfull"));
    EXPECT_EQ(g_CustomQuestBag.Groups.size(), 1u);

    // A file that does not parse keeps what was loaded.
    Data("Character/CustomQuest/CustomQuestReward.xml", "<CustomQuestReward");
    g_CustomQuestBag.LoadData();
    EXPECT_TRUE(Logged("[error] [CustomQuest Reward] File " + Path() + " not found!"));
    EXPECT_EQ(g_CustomQuestBag.Groups.size(), 1u);
    EXPECT_EQ(g_CustomQuestBag.ItemDropRate, 5000);
}

TEST_F(CustomQuestBagTest, TheSampleRewardLoadsAndGivesTheSameAtTheSameSeed)
{
    gConfigread.SetDataFolder(sample_);
    g_CustomQuestBag.LoadData();
    EXPECT_FALSE(Logged("[error]"));
    EXPECT_EQ(g_CustomQuestBag.Groups.size(), 2u);
    Opener();
    std::vector<int> results;
    for (int round = 0; round < 2; ++round)
    {
        Seed(3);
        results.clear();
        for (int i = 0; i < 20; ++i)
            results.push_back(g_CustomQuestBag.GiveReward(kOpener));
    }
    Seed(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(g_CustomQuestBag.GiveReward(kOpener), results[static_cast<size_t>(i)]);
    EXPECT_NE(std::count(results.begin(), results.end(), 2), 20);
}
