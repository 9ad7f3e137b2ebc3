// Event bags: the index by number, every bag of a number opened, the four roads with their destinations, money
// and record, and the result of an opening.
#include "item_bags_fixture.h"

#include "world/data/items/item.h"
#include "world/wire/item_create.h"

#include <algorithm>
#include <filesystem>

namespace
{
constexpr int kPotion = ItemCode(14, 1);
constexpr int kGrace = ItemCode(14, 13);

class EventItemBagsTest : public ItemBagsTest
{
protected:
    void Index(const std::string& entries)
    {
        BagFile("EventItemBag.xml", "<EventItemBag><Event>" + entries + "</Event></EventItemBag>");
    }
    static std::string Entry(int type, int count, const std::string& file)
    {
        return "<Bag Type=\"" + std::to_string(type) + "\" DropItemCount=\"" + std::to_string(count) + "\">" + file +
               "</Bag>";
    }
    // An event bag of one row (the root's own Name element) with a Ruud chance of 10000 of 5.
    void OneRowBag(const std::string& file, const std::string& name, const std::string& row, int moneyRate = 0)
    {
        BagFile(file, "<EventBag SetItemDropRate=\"0\"><Name>" + name +
                          "</Name><Settings><zen min=\"250\" max=\"250\" /></Settings><RuudRand><Ruud Rate=\"10000\" "
                          "MinRuud=\"5\" MaxRuud=\"5\" /></RuudRand>" +
                          Group(10000 - moneyRate, Row(row)) + "</EventBag>");
    }
    static std::string Code(int code)
    {
        return "Cat=\"" + std::to_string(ItemCategory(code)) + "\" Index=\"" + std::to_string(ItemIndex(code)) + "\"";
    }
};
} // namespace

TEST_F(EventItemBagsTest, EveryBagOfTheNumberIsOpenedInListOrder)
{
    OneRowBag("a.xml", "First", Code(kPotion));
    OneRowBag("b.xml", "Second", Code(kGrace));
    OneRowBag("c.xml", "Other", Code(kGrace));
    Index(Entry(7, 2, "a.xml") + Entry(8, 1, "c.xml") + Entry(7, 1, "b.xml"));
    g_EventItemsBagManager.LoadBags();
    ASSERT_EQ(g_EventItemsBagManager.Bags().size(), 3u);
    EXPECT_EQ(g_EventItemsBagManager.Bags()[0].Name, "First");
    Opener();
    EXPECT_EQ(g_EventItemsBagManager.GiveItemsToInventory(7, kOpener), 1);
    ASSERT_EQ(items_.size(), 3u);
    EXPECT_EQ((std::vector<int>{items_[0].code, items_[1].code, items_[2].code}),
              (std::vector<int>{kPotion, kPotion, kGrace}));
    // Each bag gives its own Ruud.
    EXPECT_EQ(gObj[kOpener].lpUserData->Ruud, 10);
    EXPECT_TRUE(Logged("[Opener][Opener] [EventItemBag] (First)  Ruud Obtained 5"));
    EXPECT_TRUE(Logged("[Opener][Opener] [EventItemBag] (Second)  Ruud Obtained 5"));
    EXPECT_EQ(g_EventItemsBagManager.GiveItemsToInventory(9, kOpener), 0) << "no bag has the number";
    EXPECT_EQ(g_EventItemsBagManager.GiveItemsToInventory(7 + 256, kOpener), 1) << "numbers compare as bytes";
}

TEST_F(EventItemBagsTest, TheResultCountsEveryBagOfTheNumber)
{
    OneRowBag("good.xml", "Good", Code(kPotion));
    struct Case
    {
        const char* name;
        std::string entries;
        uint8_t result;
    };
    const Case cases[] = {
        {"every roll of every bag gave", Entry(7, 1, "good.xml") + Entry(7, 2, "good.xml"), 1},
        {"a first bag that gave nothing is not hidden by the second",
         Entry(7, 1, "missing.xml") + Entry(7, 1, "good.xml"), 0},
        {"nor a second by the first", Entry(7, 1, "good.xml") + Entry(7, 1, "missing.xml"), 0},
        {"no rolls: the reward steps alone count as given", Entry(7, 0, "missing.xml"), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Index(c.entries);
        g_EventItemsBagManager.LoadBags();
        Opener();
        EXPECT_EQ(g_EventItemsBagManager.DropItemsNearUser(7, kOpener), c.result);
    }
}

TEST_F(EventItemBagsTest, TheInventoryRoadChoosesTheBoxByTheItemsKind)
{
    struct Case
    {
        int code;
        int destination;
    };
    for (const Case& c : {Case{ItemCode(14, 300), 224}, Case{ItemCode(14, 100), 226}, Case{kPotion, 235}})
    {
        SCOPED_TRACE(c.code);
        items_.clear();
        g_EventItemsBagManager.Clear();
        OneRowBag("kind.xml", "Kind", Code(c.code));
        Index(Entry(3, 1, "kind.xml"));
        g_EventItemsBagManager.LoadBags();
        Opener();
        EXPECT_EQ(g_EventItemsBagManager.GiveItemsToInventory(3, kOpener), 1);
        ASSERT_EQ(items_.size(), 1u);
        EXPECT_EQ(std::make_tuple(items_[0].destination, items_[0].x, items_[0].y),
                  std::make_tuple(c.destination, 0, 0));
        EXPECT_EQ(items_[0].lootOwner, kOpener);
    }
    EXPECT_TRUE(Logged("[Opener][Opener] [EventItemBag] Item:(Small Healing Draught)7169 Level:0 Durability:0  op1:0 "
                       "op2:0 op3:0 ExOp:0 Anc:0 SocketCount:(255,255,255,255,255,) Element:0  PerodItem:0"));
}

// The chat-code and team-battle rewards make the rolled item for the user: a companion into the companion inventory
// (it once went to the event inventory), anything else into the bag.
TEST_F(EventItemBagsTest, ABagItemMadeForTheUserGoesToTheCompanionInventoryByItsKind)
{
    struct Case
    {
        int code;
        uint16_t destination;
    };
    for (const Case& c : {Case{ItemCode(14, 300), 224}, Case{ItemCode(14, 100), 235}, Case{kPotion, 235}})
    {
        SCOPED_TRACE(c.code);
        g_EventItemsBagManager.Clear();
        OneRowBag("coupon.xml", "Coupon", Code(c.code));
        Index(Entry(110, 1, "coupon.xml"));
        g_EventItemsBagManager.LoadBags();
        Opener();
        std::vector<uint16_t> destinations;
        SetItemCreateObserverForTest([&](const ItemSerialRequest& r) { destinations.push_back(r.destination); });
        EXPECT_TRUE(CreateBagItemForUser(110, kOpener));
        SetItemCreateObserverForTest({});
        EXPECT_EQ(destinations, std::vector<uint16_t>{c.destination});
    }
}

TEST_F(EventItemBagsTest, TheGroundRoadDropsEveryRollOnOneCellNearTheUser)
{
    OneRowBag("ground.xml", "Ground", Code(kPotion));
    Index(Entry(4, 3, "ground.xml"));
    g_EventItemsBagManager.LoadBags();
    Opener();
    EXPECT_EQ(g_EventItemsBagManager.DropItemsNearUser(4, kOpener), 1);
    ASSERT_EQ(items_.size(), 3u);
    for (const drops::DropItemRequest& r : items_)
    {
        EXPECT_EQ(std::make_tuple(r.destination, r.x, r.y),
                  std::make_tuple(items_[0].destination, items_[0].x, items_[0].y));
        EXPECT_LE(std::abs(r.x - 120), 2);
        EXPECT_LE(std::abs(r.y - 130), 2);
        EXPECT_EQ(r.destination, 0);
    }
}

TEST_F(EventItemBagsTest, TheMoneyOutcomeGoesIntoTheUsersMoney)
{
    // A group of rate 0: every first roll but 0 is money (250 zen).
    OneRowBag("money.xml", "Money", Code(kPotion), 10000);
    Index(Entry(5, 1, "money.xml"));
    g_EventItemsBagManager.LoadBags();
    OBJECT_DATA& u = Opener();
    u.Money = 1000;
    EXPECT_EQ(g_EventItemsBagManager.GiveItemsToInventory(5, kOpener), 1);
    EXPECT_EQ(u.Money, 1250);
    const std::vector<std::vector<uint8_t>> money = FramesTo(kOpener, 0xC3, 0x22);
    ASSERT_FALSE(money.empty());

    EXPECT_EQ(g_EventItemsBagManager.DropItemsNearUser(5, kOpener), 1);
    EXPECT_EQ(u.Money, 1500);
    EXPECT_EQ(Notices(kOpener), std::vector<std::string>{"Obtained 250 Zen"});

    // Past the money cap the sum stays at the cap.
    u.Money = 1999999900;
    EXPECT_EQ(g_EventItemsBagManager.GiveItemsToInventory(5, kOpener), 1);
    EXPECT_EQ(u.Money, 2000000000);
    EXPECT_TRUE(items_.empty());
}

TEST_F(EventItemBagsTest, MakeItemsForUserLeavesTheLastRolledItemInTheRecord)
{
    BagFile("two.xml", "<EventBag><Name>Two</Name><Settings><zen min=\"0\" max=\"0\" /></Settings>" +
                           Group(10000, Row(Code(kPotion) + " MinLvl=\"2\" MaxLvl=\"2\"") +
                                            Row(Code(kGrace) + " MinLvl=\"5\" MaxLvl=\"5\"")) +
                           "</EventBag>");
    Index(Entry(6, 2, "two.xml"));
    g_EventItemsBagManager.LoadBags();
    Opener();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(seed);
        Seed(seed);
        CItem item;
        EXPECT_EQ(g_EventItemsBagManager.MakeItemsForUser(6, kOpener, item), 1);
        EXPECT_TRUE(items_.empty()) << "the record is the caller's; nothing is created";
        // The level follows the code, so the record holds one whole item: the last one logged.
        EXPECT_EQ(item.m_Level, item.m_Code == kPotion ? 2 : 5);
        const std::string last =
            item.m_Code == kPotion ? "Item:(Small Healing Draught)7169 Level:2" : "Item:(Jewel of Grace)7181 Level:5";
        ASSERT_FALSE(log_->Lines().empty());
        EXPECT_NE(log_->Lines().back().find(last), std::string::npos) << log_->Lines().back();
        log_->Clear();
    }
}

TEST_F(EventItemBagsTest, TheRewardStorageRoadHasNoMoneyAndLogsTheItem)
{
    OneRowBag("case.xml", "Case", Code(kPotion) + " Skill=\"4\" MinLvl=\"1\" MaxLvl=\"1\"", 9999);
    Index(Entry(53, 2, "case.xml"));
    g_EventItemsBagManager.LoadBags();
    Opener();
    EXPECT_EQ(g_EventItemsBagManager.GiveItemsToVuziruvCase(53, kOpener, 100), 1) << "every roll is an item";
    EXPECT_TRUE(items_.empty()) << "into the reward storage, not the item creation";
    EXPECT_EQ(LoggedCount("[Opener][Opener] [EventItemBag] Vuziruv Case - Item:(Small Healing Draught)7169 Level:1 "
                          "Durability:0  op1:1"),
              2);
    EXPECT_EQ(gObj[kOpener].Money, 0);
}

TEST_F(EventItemBagsTest, TheSampleEventRewardBagsDropTheirItemsAroundTheWinner)
{
    std::filesystem::copy(sample_ + "ItemBagManager", dir_.Path() / "ItemBagManager",
                          std::filesystem::copy_options::recursive);
    g_EventItemsBagManager.LoadBags();
    struct Case
    {
        const char* reward;
        int bag;
        size_t rolls;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"the guardian's last boss", 106, 2, {kGrace, ItemCode(14, 22)}},
        {"a broken guardian statue", 107, 1, {ItemCode(14, 14)}},
        {"a weekday guardian boss", 108, 1, {ItemCode(14, 16), ItemCode(14, 14)}},
        {"the doppelganger's winners", 109, 1, {kGrace, ItemCode(14, 16)}},
    };
    Opener();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reward);
        items_.clear();
        EXPECT_EQ(g_EventItemsBagManager.DropItemsAround2x2(c.bag, kOpener), 1);
        ASSERT_EQ(items_.size(), c.rolls);
        for (const drops::DropItemRequest& r : items_)
        {
            EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), r.code), c.codes.end()) << r.code;
            EXPECT_LE(std::abs(r.x - 120), 2);
            EXPECT_LE(std::abs(r.y - 130), 2);
        }
    }
}
