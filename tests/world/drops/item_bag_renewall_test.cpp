// The renewal bag store: its index and bag files, their numbering, and the failures it reports.
#include "item_bags_fixture.h"

namespace
{
class RenewallTest : public ItemBagsTest
{
protected:
    std::string Index(const std::string& bags)
    {
        return BagFile("ItemBagRenewall.xml", "<ItemBagRenewall>" + bags + "</ItemBagRenewall>");
    }
    static std::string Entry(int cat, int index, const std::string& file, int monster = 0)
    {
        return "<Bag ItemCat=\"" + std::to_string(cat) + "\" ItemIndex=\"" + std::to_string(index) +
               "\" ItemLevel=\"2\" MonsterIndex=\"" + std::to_string(monster) + "\" EventIndex=\"5\" FileName=\"" +
               file + "\" />";
    }
};

const char* kTwoAreas = R"(<ItemBag>
    <BagConfig ItemRate="9000" MoneyDrop="100" BagUseEffect="2" />
    <Reward Type="1" QuellC="3" QuellP="4" DuziriPoint="5" />
    <DropAllow MapNumber="0" BagUseRate="10000" DW="1" DK="0" FE="1" MG="0" DL="1" SUM="0" RF="1" GL="0">
        <Drop Rate="7000" Count="1">
            <Item Cat="14" Index="1" MinLvl="1" MaxLvl="2" Exc="1;7;300" />
            <Item Cat="40" Index="1" />
        </Drop>
        <Drop Rate="3000" Count="2"><Item Cat="14" Index="13" /></Drop>
    </DropAllow>
    <DropAllow MapNumber="2" BagUseRate="500" GL="1">
        <Drop Rate="10000" Count="1"><Item Cat="0" Index="-1" /></Drop>
    </DropAllow>
</ItemBag>)";
} // namespace

TEST_F(RenewallTest, TheIndexAndItsFilesAreReadAndNumberedInOrder)
{
    BagFile("ItemBagRenewall/two.xml", kTwoAreas);
    g_ItemBagRenewall.LoadBags(
        Index(Entry(14, 120, "two.xml") + Entry(40, 0, "two.xml", 275) + Entry(0, -1, "two.xml")));
    const std::map<int32_t, ITEMBAG_EX_ENTRY>& entries = g_ItemBagRenewall.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at(0).ItemCode, ItemCode(14, 120));
    EXPECT_EQ(entries.at(1).ItemCode, -1);
    EXPECT_EQ(entries.at(1).MonsterIndex, 275);
    EXPECT_EQ(entries.at(2).ItemCode, -1);
    EXPECT_EQ(std::make_tuple(entries.at(0).ItemLevel, entries.at(0).EventIndex, entries.at(0).FileName),
              std::make_tuple(2, 5, std::string("two.xml")));

    const CItemBagEx& bag = entries.at(0).Bag;
    EXPECT_EQ((std::vector<int32_t>{bag.ItemRate, bag.MoneyDrop, bag.BagUseEffect, bag.RewardType, bag.QuellC,
                                    bag.QuellP, bag.DuziriPoint}),
              (std::vector<int32_t>{9000, 100, 2, 1, 3, 4, 5}));
    ASSERT_EQ(bag.Areas.size(), 2u);
    const ITEMBAG_EX_AREA& first = bag.Areas.at(0);
    EXPECT_EQ(std::make_tuple(first.MapNumber, first.BagUseRate), std::make_tuple(0, 10000));
    ASSERT_EQ(first.Drops.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{first.Drops[1].DropIndex, first.Drops[1].Rate, first.Drops[1].Count}),
              (std::vector<int32_t>{1, 3000, 2}));
    EXPECT_EQ((std::vector<int32_t>{first.Drops[0].DW, first.Drops[0].DK, first.Drops[0].FE, first.Drops[0].GL}),
              (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(bag.Areas.at(1).Drops[0].DropIndex, 2) << "drops are counted over the whole file";
    EXPECT_EQ(bag.Areas.at(1).Drops[0].GL, 1);
    ASSERT_EQ(bag.Items.size(), 3u);
    ASSERT_EQ(bag.Items.at(0).size(), 2u);
    const ITEMBAG_EX_ITEM& potion = bag.Items.at(0)[0];
    EXPECT_EQ(potion.ItemCode, ItemCode(14, 1));
    EXPECT_EQ(std::vector<uint8_t>(std::begin(potion.Exc), std::begin(potion.Exc) + 4),
              (std::vector<uint8_t>{1, 7, 300 & 0xFF, 255}));
    EXPECT_EQ(bag.Items.at(0)[1].ItemCode, -1);
    EXPECT_EQ(bag.Items.at(2)[0].ItemCode, -1);
}

TEST_F(RenewallTest, AMissingBagFileLeavesAnEmptyBagAndTheOthersLoad)
{
    BagFile("ItemBagRenewall/two.xml", kTwoAreas);
    g_ItemBagRenewall.LoadBags(Index(Entry(14, 1, "gone.xml") + Entry(14, 2, "two.xml")));
    const std::string gone = gConfigread.BuildDataPath("ItemBagManager\\ItemBagRenewall\\gone.xml");
    EXPECT_EQ(LoggedCount("[error] File " + gone + " load fail. Error: "), 1);
    ASSERT_EQ(g_ItemBagRenewall.Entries().size(), 2u);
    EXPECT_TRUE(g_ItemBagRenewall.Entries().at(0).Bag.Areas.empty());
    EXPECT_EQ(g_ItemBagRenewall.Entries().at(1).Bag.Areas.size(), 2u);
}

TEST_F(RenewallTest, AnIndexThatFailsToParseKeepsTheLastLoad)
{
    BagFile("ItemBagRenewall/two.xml", kTwoAreas);
    g_ItemBagRenewall.LoadBags(Index(Entry(14, 1, "two.xml")));
    const std::string path = BagFile("ItemBagRenewall.xml", "<ItemBagRenewall><Bag");
    g_ItemBagRenewall.LoadBags(path);
    EXPECT_TRUE(Logged("[error] File " + path + " load fail. Error: "));
    EXPECT_EQ(g_ItemBagRenewall.Entries().size(), 1u);
}

TEST_F(RenewallTest, ALongFileNameIsCutToItsField)
{
    const std::string longName(90, 'a');
    g_ItemBagRenewall.LoadBags(Index(Entry(14, 1, longName)));
    EXPECT_EQ(g_ItemBagRenewall.Entries().at(0).FileName, std::string(79, 'a'));
}
