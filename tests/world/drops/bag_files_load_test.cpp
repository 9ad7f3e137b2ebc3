// The bag files of the sample data in the server's full data load and in the reload menu.
#include "item_bags_fixture.h"
#include "world/app/reload_menu.h"
#include "world/frame/sample_data_fixture.h"

namespace
{
class BagFilesLoadTest : public SampleDataFixture
{
protected:
    void TearDown() override
    {
        ResetItemBagStores();
        SampleDataFixture::TearDown();
    }

    template <class Bag>
    static bool AllLoaded(const std::vector<Bag>& bags)
    {
        return std::all_of(bags.begin(), bags.end(), [](const Bag& b) { return b.Loaded == 1; });
    }
};
} // namespace

TEST_F(BagFilesLoadTest, TheFullLoadReadsEveryBagFileOfTheSampleData)
{
    LoadServerData();
    EXPECT_EQ(g_CommonItemBagManager.Bags().size(), 3u);
    EXPECT_TRUE(AllLoaded(g_CommonItemBagManager.Bags()));
    // four, the five illusion temple reward boxes, the three imperial guardian bags, the doppelganger winners' bag and
    // the 44 of the events of the sample schedule (blood and chaos castles, devil squares, Santa, Kethotum, ...)
    EXPECT_EQ(g_EventItemsBagManager.Bags().size(), 57u);
    EXPECT_TRUE(AllLoaded(g_EventItemsBagManager.Bags()));
    EXPECT_EQ(g_MonsterItemBagManager.Bags().size(), 2u);
    EXPECT_TRUE(AllLoaded(g_MonsterItemBagManager.Bags()));
    EXPECT_EQ(g_ItemBagRenewall.Entries().size(), 2u);
    EXPECT_FALSE(g_ItemBagRenewall.Entries().at(1).Bag.Areas.empty());
    EXPECT_EQ(g_CustomQuestBag.Groups.size(), 2u);
    EXPECT_EQ(g_MonsterItemDropByCondition.Rows()[2].MonsterID, 6);
    EXPECT_TRUE(ItemMonsterSpawner::GetInstance().Loaded());
    EXPECT_EQ(ItemMonsterSpawner::GetInstance().Items().size(), 1u);
    EXPECT_TRUE(Logged("[ItemMonsterSpawner] loaded 1 node(s)"));
    EXPECT_TRUE(Logged("[CustomQuest Reward] ItemBag Load successfull"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(BagFilesLoadTest, TheReloadCommandsReadTheirFilesAgain)
{
    LoadServerData();
    // Every bag command reads the files as they are now.
    Write("Data/ItemBagManager/MonsterItemBag.xml",
          "<MonsterItemBag><Monster><MonsterBag MonsterID=\"2\" DropItemCount=\"1\">MonsterBags\\RockGolem.xml"
          "</MonsterBag></Monster></MonsterItemBag>");
    Write("Data/ItemBagManager/EventItemBag.xml", "<EventItemBag><Event /></EventItemBag>");
    Remove("Data/ItemBagManager/CommonBags/EmberCoffer.xml");
    EXPECT_TRUE(RunReloadCommand(33015));
    ASSERT_EQ(g_MonsterItemBagManager.Bags().size(), 1u);
    EXPECT_EQ(g_MonsterItemBagManager.Bags()[0].MonsterID, 2);
    EXPECT_TRUE(g_EventItemsBagManager.Bags().empty());
    ASSERT_EQ(g_CommonItemBagManager.Bags().size(), 3u);
    EXPECT_EQ(g_CommonItemBagManager.Bags()[1].Loaded, 0);
    EXPECT_TRUE(Logged("[CommonItemBag] File ..\\Data\\ItemBagManager\\CommonBags\\EmberCoffer.xml not found!"));

    Write("Data/ItemBagManager/ItemBagRenewall.xml", "<ItemBagRenewall />");
    EXPECT_TRUE(RunReloadCommand(33018));
    EXPECT_TRUE(g_ItemBagRenewall.Entries().empty());

    Write("Data/Items/ItemMonsterSpawner.xml", "<ItemMonsterSpawner />");
    EXPECT_TRUE(RunReloadCommand(33061));
    EXPECT_TRUE(ItemMonsterSpawner::GetInstance().Items().empty());

    Write("Data/Items/Drops/MonsterItemDropByCondition.xml", "<MonsterItemDropByCondition />");
    EXPECT_TRUE(RunReloadCommand(33062));
    EXPECT_EQ(g_MonsterItemDropByCondition.Rows()[0].MonsterID, -1);

    Write("Data/Character/CustomQuest/CustomQuestReward.xml", "<CustomQuestReward ItemDropRate=\"1\" />");
    EXPECT_TRUE(RunReloadCommand(33024));
    EXPECT_TRUE(g_CustomQuestBag.Groups.empty());
    EXPECT_EQ(g_CustomQuestBag.ItemDropRate, 1);
}
