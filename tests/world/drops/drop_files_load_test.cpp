// The drop files of the sample data in the server's full data load and in the reload menu.
#include "world/drops/appoint_item_drop.h"
#include "world/drops/item_drop.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/set_item_drop.h"
#include "world/app/reload_menu.h"
#include "world/frame/sample_data_fixture.h"

#include <set>

namespace
{
class DropFilesLoadTest : public SampleDataFixture
{
protected:
    void TearDown() override
    {
        g_ItemDropControl = ItemDropControl{};
        ItemDrop = CItemDrop{};
        gSetItemDrop = CSetItemDrop{};
        g_AppointItemDrop = CAppointItemDrop{};
        SampleDataFixture::TearDown();
    }
};
} // namespace

TEST_F(DropFilesLoadTest, TheFullLoadReadsEveryDropFileOfTheSampleData)
{
    LoadServerData();
    EXPECT_EQ(g_ItemDropControl.Rates().NoItemRate, 9999);
    EXPECT_FALSE(g_ItemDropControl.AllMonsterList().empty());
    EXPECT_FALSE(g_ItemDropControl.EventList().empty());
    EXPECT_FALSE(g_ItemDropControl.SetList().empty());
    EXPECT_EQ(g_ItemDropControl.MapList(), (std::vector<int32_t>{0, 1, 2}));
    std::set<int> maps;
    for (const EACHMONSTER_DROP_ITEM& e : g_ItemDropControl.EachMonsterList())
        maps.insert(e.Map);
    EXPECT_EQ(maps, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(ItemDrop.DropUseRate(), 1000000);
    EXPECT_FALSE(ItemDrop.Rules().empty());
    EXPECT_TRUE(ItemDrop.ZenEnabled());
    EXPECT_FALSE(ItemDrop.ZenRows().empty());
    EXPECT_EQ(gSetItemDrop.DropUseRate(), 20000);
    EXPECT_TRUE(g_AppointItemDrop.IsEnabled());
    EXPECT_EQ(g_AppointItemDrop.Links().size(), 2u);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(DropFilesLoadTest, TheReloadCommandsReadTheirFilesAgain)
{
    struct Case
    {
        uint32_t id;
        const char* file;
    };
    for (const Case& c : {Case{33047, "AllMonsterBag.xml file load!"}, Case{33039, "EventItemMonsterBag.xml file load!"},
                          Case{33013, "SetItemMonsterBag.xml file load!"}, Case{33063, "EachMonsterMapDrop.xml file load!"},
                          Case{33083, "EachMonsterBag2.xml file load!"}})
    {
        log_->Clear();
        EXPECT_TRUE(RunReloadCommand(c.id)) << c.id;
        EXPECT_TRUE(Logged(c.file)) << c.id;
    }
    // The per-map files follow the map list that the list's own command read.
    EXPECT_EQ(g_ItemDropControl.EachMonsterList().empty(), false);
    EXPECT_TRUE(RunReloadCommand(33082));
    EXPECT_EQ(g_ItemDropControl.Rates().ZenDropRate, 6000);
    EXPECT_TRUE(RunReloadCommand(32967));
    EXPECT_FALSE(ItemDrop.Rules().empty());
    EXPECT_TRUE(RunReloadCommand(33014));
    EXPECT_FALSE(gSetItemDrop.Rules().empty());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}
