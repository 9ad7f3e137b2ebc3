#include "inventory_fixture.h"
#include "option_test_data.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item_add_option.h"

#include "common/log.h"

#include <gtest/gtest.h>

#include <string>

using namespace optiontest;

namespace
{
std::string File380(int enable, int harmony, int guardian, int money, const char* rates)
{
    return "<Item380Option><Mix Enable=\"" + std::to_string(enable) + "\" JewelOfHarmonyCount=\"" +
           std::to_string(harmony) + "\" JewelOfGuardianCount=\"" + std::to_string(guardian) + "\" ReqMoney=\"" +
           std::to_string(money) + "\"><SuccessRate " + rates + "/></Mix><ItemOption>"
           "<Item Cat=\"0\" Index=\"20\" Option1=\"1\" Value1=\"10\" Option2=\"7\" Value2=\"500\"/>"
           "<Item Cat=\"8\" Index=\"10\" Option1=\"5\" Value1=\"200\" Option2=\"6\" Value2=\"300\"/>"
           "<Item Cat=\"8\" Index=\"1\" Option1=\"3\" Value1=\"1\" Option2=\"0\" Value2=\"0\"/>"
           "<Item Cat=\"40\" Index=\"1\" Option1=\"3\" Value1=\"1\"/></ItemOption></Item380Option>";
}

class Item380Test : public InventoryFixture
{
protected:
    static void SetUpTestSuite()
    {
        InventoryFixture::SetUpTestSuite();
        LoadOptionItems(*dir_);
    }
    static void TearDownTestSuite()
    {
        ResetItemTables(*dir_);
        InventoryFixture::TearDownTestSuite();
    }
    void Load(const std::string& xml) { gItemSystemFor380.LoadScript(dir_->Write("Items/Item380Option.xml", xml)); }

    // A target (level, option level) with the jewels and a charm in the chaos box.
    void FillBox(int level, int option, float charm)
    {
        OBJECT_DATA& u = User();
        for (int slot = 0; slot < CHAOS_BOX_SIZE; ++slot)
        {
            u.pChaosBox[slot].Clear();
            u.pChaosBoxMap[slot] = 255;
        }
        u.pChaosBox[0] = MakeItem(kCrimsonBlade, level, option);
        u.pChaosBox[1] = MakeItem(kHarmonyJewel);
        u.pChaosBox[2] = MakeItem(kGuardianJewel);
        if (charm > 0)
            u.pChaosBox[3] = MakeItem(kChaosCharm, 0, 0, 0, 0, 0, nullptr, charm);
        // The map per cell, as the box keeps it: the 1x3 blade covers cells 0, 8 and 16.
        for (int slot = 0; slot < 4; ++slot)
            if (u.pChaosBox[slot].IsItem())
                ChaosBoxMapUpdate(u.pChaosBox, u.pChaosBoxMap, slot, GRID_TAKEN);
        u.Money = 20000000;
    }
    int Items() const
    {
        int n = 0;
        for (int slot = 0; slot < CHAOS_BOX_SIZE; ++slot)
            n += gObj[kUser].pChaosBox[slot].IsItem() ? 1 : 0;
        return n;
    }
};

TEST_F(Item380Test, LoaderDefaultsAndListedItems)
{
    Load(File380(1, 2, 3, 500, "Grade1=\"1\" Grade2=\"2\" Grade3=\"3\" Grade4=\"4\""));
    const Item380MixSettings& m = gItemSystemFor380.MixSettings();
    EXPECT_EQ(1, m.MixEnable);
    EXPECT_EQ(2, m.JewelOfHarmonyCount);
    EXPECT_EQ(500, m.ReqMoney);
    EXPECT_EQ(4, m.Grade4Rate);
    EXPECT_EQ(1, gItemSystemFor380.Is380Item(MakeItem(kCrimsonBlade)));
    EXPECT_EQ(0, gItemSystemFor380.Is380Item(MakeItem(kArmour))); // listed, but not of type 3
    EXPECT_EQ(0, gItemSystemFor380.Is380Item(MakeItem(kBlade)));
    EXPECT_EQ(0, gItemSystemFor380.Is380Item(CItem()));
    EXPECT_EQ(nullptr, gItemSystemFor380.GetEntry(ItemCode(40, 1)));
    bool skipped = false;
    for (const RingLine& line : gLog.PaintRing())
        skipped = skipped || std::string(line.text).find("[380Item] ") != std::string::npos;
    EXPECT_TRUE(skipped);
    skipped = false;
    for (const RingLine& line : gLog.PaintRing())
        skipped = skipped || std::string(line.text).find("item 40,1 skipped") != std::string::npos;
    EXPECT_TRUE(skipped);

    // A broken file: empty table, the defaults, and the switch as it was.
    gItemSystemFor380.LoadScript(dir_->Write("broken.xml", "<Item380Option><Mix>"));
    EXPECT_EQ(1, gItemSystemFor380.MixSettings().MixEnable);
    EXPECT_EQ(1, gItemSystemFor380.MixSettings().JewelOfHarmonyCount);
    EXPECT_EQ(10000000, gItemSystemFor380.MixSettings().ReqMoney);
    EXPECT_EQ(80, gItemSystemFor380.MixSettings().Grade4Rate);
    EXPECT_EQ(0, gItemSystemFor380.Is380Item(MakeItem(kCrimsonBlade)));
}

TEST_F(Item380Test, OptionSumsOfWornItems)
{
    Load(File380(1, 1, 1, 100, ""));
    CItem* worn = User().pInventory;
    worn[0] = MakeItem(kCrimsonBlade, 4, 1, 0, 0, ITEM_380_BIT);
    worn[3] = MakeItem(kCrimsonPlate, 4, 1, 0, 0, ITEM_380_BIT);
    worn[2] = MakeItem(kCrimsonPlate); // no 380 bit
    worn[0].m_Valid = worn[2].m_Valid = worn[3].m_Valid = 1;
    Item380OptionSums sums;
    int32_t life = 7;
    int32_t shield = 0;
    EXPECT_EQ(1, gItemSystemFor380.ApplyItem380Options(worn, sums, life, shield));
    EXPECT_EQ(10, sums.Sum(1));
    EXPECT_EQ(1, sums.Sum(7)); // one per item, whatever its value
    EXPECT_EQ(200, sums.Sum(5));
    EXPECT_EQ(207, life);
    EXPECT_EQ(300, shield);

    worn[3].m_Valid = 0; // requirements not met: not in effect
    life = shield = 0;
    gItemSystemFor380.ApplyItem380Options(worn, sums, life, shield);
    EXPECT_EQ(0, sums.Sum(5));
    EXPECT_EQ(0, life);
}

TEST_F(Item380Test, OptionSumsOfTheUserRecord)
{
    Load(File380(1, 1, 1, 100, ""));
    OBJECT_DATA& u = User();
    u.pInventory[3] = MakeItem(kCrimsonPlate, 4, 1, 0, 0, ITEM_380_BIT);
    u.pInventory[3].m_Valid = 1;
    u.AddLife = 7;
    u.Item380OptionSums.Value[0] = 99; // the last run's sums are replaced
    EXPECT_EQ(1, gItemSystemFor380.ApplyItem380Options(&u));
    EXPECT_EQ(0, u.Item380OptionSums.Sum(1));
    EXPECT_EQ(200, u.Item380OptionSums.Sum(5));
    EXPECT_EQ(207, u.AddLife);
    EXPECT_EQ(300, u.AddShield);
    EXPECT_EQ(1, gItemSystemFor380.ApplyItem380Options(nullptr));
}

TEST_F(Item380Test, MixRefusals)
{
    OBJECT_DATA& u = User();
    Load(File380(0, 1, 1, 1000000, "Grade1=\"100\" Grade2=\"100\" Grade3=\"100\" Grade4=\"100\""));
    FillBox(7, 1, 0);
    EXPECT_EQ(0, gItemSystemFor380.Mix380Item(&u)); // switched off

    Load(File380(1, 1, 1, 1000000, "Grade1=\"100\" Grade2=\"100\" Grade3=\"100\" Grade4=\"100\""));
    FillBox(7, 1, 11.0f);
    EXPECT_EQ(0, gItemSystemFor380.Mix380Item(&u)); // charm sum above 10
    EXPECT_EQ(0, u.ChaosLock);
    EXPECT_EQ(4, Items());
    EXPECT_EQ(20000000, u.Money);

    FillBox(3, 1, 0);
    EXPECT_EQ(0, gItemSystemFor380.Mix380Item(&u)); // level 3: a foreign item
    FillBox(7, 0, 0);
    EXPECT_EQ(0, gItemSystemFor380.Mix380Item(&u)); // no additional option: a foreign item
    FillBox(7, 1, 0);
    u.Money = 999999;
    EXPECT_EQ(0, gItemSystemFor380.Mix380Item(&u)); // not enough money
    EXPECT_EQ(999999, u.Money);
    EXPECT_EQ(3, Items());

    Load(File380(1, 0, 1, 1000000, "Grade1=\"100\""));
    FillBox(7, 1, 0);
    u.pChaosBox[1].Clear();
    EXPECT_EQ(0, gItemSystemFor380.Mix380Item(&u)); // a harmony count of 0 can never be met
}

TEST_F(Item380Test, MixSuccessAndFailure)
{
    OBJECT_DATA& u = User();
    Load(File380(1, 1, 1, 1000000, "Grade1=\"100\" Grade2=\"100\" Grade3=\"100\" Grade4=\"0\""));
    FillBox(13, 1, 5.0f); // level 13 uses Grade3
    EXPECT_EQ(1, gItemSystemFor380.Mix380Item(&u));
    EXPECT_EQ(1, Items());
    EXPECT_NE(0, u.pChaosBox[0].m_Option380 & ITEM_380_BIT);
    EXPECT_EQ(19000000, u.Money);
    EXPECT_EQ(255, u.pChaosBoxMap[1]);
    EXPECT_EQ(0, u.ChaosLock);

    FillBox(14, 1, 0); // level 14 uses Grade4, which is 0
    EXPECT_EQ(1, gItemSystemFor380.Mix380Item(&u));
    EXPECT_EQ(1, Items()); // only the target is left
    EXPECT_EQ(0, u.pChaosBox[0].m_Option380 & ITEM_380_BIT);
    EXPECT_EQ(19000000, u.Money); // and the money is gone
}

TEST_F(Item380Test, TheTargetKeepsEveryCellItCoversWhateverTheOutcome)
{
    OBJECT_DATA& u = User();
    for (const char* rate : {"Grade2=\"100\"", "Grade2=\"0\""})
    {
        SCOPED_TRACE(rate);
        Load(File380(1, 1, 1, 1000000, rate));
        FillBox(7, 1, 0);
        EXPECT_EQ(1, gItemSystemFor380.Mix380Item(&u));
        for (const int cell : {0, 8, 16})
            EXPECT_NE(GRID_FREE, u.pChaosBoxMap[cell]) << cell;
        for (const int cell : {1, 2})
            EXPECT_EQ(GRID_FREE, u.pChaosBoxMap[cell]) << cell;
        // Nothing can be laid over the blade.
        EXPECT_EQ(GRID_NO_PLACE, ChaosBoxInsertItem(u.pChaosBox, u.pChaosBoxMap, MakeItem(kHarmonyJewel), 8, -1));
        EXPECT_EQ(1, ChaosBoxInsertItem(u.pChaosBox, u.pChaosBoxMap, MakeItem(kHarmonyJewel), 1, -1));
    }
}

TEST(ItemAddOption, SectionsOverflowAndFirstEntryWins)
{
    TempDir dir;
    std::string xml = "<ItemOptionManager><Section ID=\"0\"><Item Cat=\"14\" Index=\"1\" Option1=\"9\"/></Section>"
                      "<Section ID=\"3\"><Item Cat=\"14\" Index=\"72\" Option1=\"1\" Value1=\"15\" Time=\"60\"/>";
    for (int i = 0; i < 100; ++i)
        xml += "<Item Cat=\"15\" Index=\"" + std::to_string(i) + "\" Option1=\"2\"/>";
    xml += "</Section><Section ID=\"4\"><Item Cat=\"14\" Index=\"72\" Option1=\"5\"/></Section></ItemOptionManager>";
    CItemAddOption table;
    table.LoadScript(dir.Write("Items/ItemOptionManager.xml", xml));
    EXPECT_FALSE(table.IsAddOptionItem(ItemCode(14, 1))); // section 0 is not read
    const ItemAddOptionEntry* scroll = table.GetAddOption(ItemCode(14, 72));
    ASSERT_NE(nullptr, scroll);
    EXPECT_EQ(3, scroll->SectionID);
    EXPECT_EQ(1, scroll->Option1); // the first listing of the code wins
    EXPECT_EQ(60, scroll->Time);
    EXPECT_TRUE(table.IsAddOptionItem(ItemCode(15, 98)));  // the hundredth entry
    EXPECT_FALSE(table.IsAddOptionItem(ItemCode(15, 99))); // the 101st is refused

    // Sections and their items run from the first of their name on, whatever the names after it.
    table.LoadScript(dir.Write("Items/Shapes.xml",
                               "<ItemOptionManager><Group ID=\"9\"><Item Cat=\"14\" Index=\"80\"/></Group>"
                               "<Section ID=\"5\"><Note Cat=\"14\" Index=\"81\"/><Item Cat=\"14\" Index=\"82\"/>"
                               "<Row Cat=\"14\" Index=\"83\"/></Section>"
                               "<Group ID=\"6\"><Item Cat=\"14\" Index=\"84\"/></Group></ItemOptionManager>"));
    for (const auto& [index, listed] : {std::pair{80, false}, {81, false}, {82, true}, {83, true}, {84, true}})
        EXPECT_EQ(table.IsAddOptionItem(ItemCode(14, index)), listed) << index;

    table.LoadScript(dir.Write("broken.xml", "<ItemOptionManager><Section>"));
    EXPECT_FALSE(table.IsAddOptionItem(ItemCode(14, 72))); // a broken file empties the table
}
}
