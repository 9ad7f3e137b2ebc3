#include "world/data/items/item_attribute.h"

#include "platform/crt_random.h"
#include "support/temp_dir.h"
#include "tests/world/store_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
const char* kEdgeList = R"(<?xml version="1.0"?>
<ItemList>
  <Section Index="0">
    <Item Index="3" Width="1" Height="3" Name="Weapon" DropLevel="30" Drop="1" Durability="50" MagicDurability="220"
      TwoHand="7" DamageMin="0x14" DamageMax="30"/>
    <Item Index="9" Height="2" Name="No Width" DropLevel="5" Drop="1"/>
  </Section>
  <Section Index="1">
    <Item Index="40" Width="1" Height="1" Name="Axe" DropLevel="3" Drop="1"/>
    <Item Index="2" Width="1" Height="1" Name="First" DropLevel="3" Drop="1"/>
    <Item Index="2" Width="2" Height="2" Name="Second" Drop="1"/>
  </Section>
  <Section Index="12">
    <Item Index="205" Width="1" Height="1" Name="Element" DropLevel="50" ReqLevel="30" ReqEnergy="40"/>
    <Item Index="10" Width="1" Height="1" Name="Orb" DropLevel="50" ReqLevel="30" ReqEnergy="40" Money="9000"/>
  </Section>
  <Section Index="13">
    <Item Index="8" Width="1" Height="1" Name="Ring" ReqLevel="300" DropLevel="9" Drop="1" IceRes="2" FireRes="1"/>
    <Item Index="25" Width="1" Height="1" Name="Pendant" ReqLevel="40" WaterRes="4"/>
    <Item Index="149" Width="1" Height="1" Name="Charm" Durability="30"/>
  </Section>
  <Section Index="14">
    <Item Index="3" Width="1" Height="1" Name="Draught" Money="30" DropLevel="40" Durability="9" DarkKnight="1"/>
  </Section>
  <Section Index="15">
    <Item Index="1" Width="1" Height="2" Name="Scroll" DropLevel="22" ReqEnergy="80" Money="4000"/>
  </Section>
  <Section Index="16">
    <Item Index="0" Width="1" Height="1" Name="Earring" DropLevel="7" ReqLevel="20" Defense="5" EarthRes="2"/>
  </Section>
  <Section Index="17">
    <Item Index="0" Width="1" Height="1" Name="Beyond"/>
  </Section>
  <Section Index="2">
    <Item Index="0" Width="1" Height="3" Name="Loaded after the bad one"/>
  </Section>
</ItemList>
)";

class ItemAttributeTest : public ::testing::Test
{
protected:
    // The list holds one code beyond the file's range: reported with 0, the rest still loaded.
    void SetUp() override { ASSERT_EQ(0, OpenItemScript(dir_.Write("ItemList.xml", kEdgeList))); }
    void TearDown() override { ClearItemTable(); }
    TempDir dir_;
};

TEST_F(ItemAttributeTest, SectionRulesFillTheEntries)
{
    const ITEM_ATTRIBUTE& weapon = ItemAttribute[ItemCode(0, 3)];
    EXPECT_EQ(1, weapon.Loaded);
    EXPECT_EQ(14, weapon.Durability); // 50 + 220 wraps at 8 bits
    EXPECT_EQ(1, weapon.TwoHand);
    EXPECT_EQ(20, weapon.DamageMin); // hexadecimal
    EXPECT_EQ(30, weapon.Level);

    const ITEM_ATTRIBUTE& element = ItemAttribute[ItemCode(12, 205)];
    EXPECT_EQ(255, element.Level);
    EXPECT_EQ(50, element.RequireLevel);
    EXPECT_EQ(30, element.DamageMin);
    EXPECT_EQ(40, element.DamageMax);
    EXPECT_EQ(0, element.RequireEnergy);

    const ITEM_ATTRIBUTE& orb = ItemAttribute[ItemCode(12, 10)];
    EXPECT_EQ(50, orb.Level);
    EXPECT_EQ(30, orb.RequireLevel);
    EXPECT_EQ(40, orb.RequireEnergy);
    EXPECT_EQ(9000, orb.Money);

    const ITEM_ATTRIBUTE& ring = ItemAttribute[ItemCode(13, 8)];
    EXPECT_EQ(300 & 0xFF, ring.Level);
    EXPECT_EQ(300 & 0xFF, ring.RequireLevel);
    EXPECT_EQ(3, ring.ResistanceKind); // the last non-zero of ice..wind
    EXPECT_EQ(255, ItemAttribute[ItemCode(13, 25)].ResistanceKind); // water resistance does not count
    EXPECT_EQ(1, ItemAttribute[ItemCode(13, 149)].Durability);

    const ITEM_ATTRIBUTE& draught = ItemAttribute[ItemCode(14, 3)];
    EXPECT_EQ(1, draught.Durability);
    EXPECT_EQ(30, draught.Value);
    EXPECT_EQ(0, draught.ClassPermission[1]);

    const ITEM_ATTRIBUTE& scroll = ItemAttribute[ItemCode(15, 1)];
    EXPECT_EQ(22, scroll.DamageMin);
    EXPECT_EQ(33, scroll.DamageMax);
    EXPECT_EQ(4000, scroll.Money);

    const ITEM_ATTRIBUTE& earring = ItemAttribute[ItemCode(16, 0)];
    EXPECT_EQ(20, earring.Level); // DropLevel has no effect
    EXPECT_EQ(20, earring.RequireLevel);
    EXPECT_EQ(5, earring.Defense);
    EXPECT_EQ(4, earring.ResistanceKind);

    EXPECT_EQ(255, ItemAttribute[ItemCode(0, 100)].Level); // not defined
    EXPECT_EQ(0, ItemAttribute[ItemCode(0, 100)].Loaded);
}

TEST_F(ItemAttributeTest, LaterItemOverwritesAndCountsGrow)
{
    EXPECT_STREQ("Second", ItemAttribute[ItemCode(1, 2)].Name);
    EXPECT_EQ(2, ItemAttribute[ItemCode(1, 2)].Width);
    EXPECT_EQ(0, ItemAttribute[ItemCode(1, 2)].Level); // a weapon without DropLevel
    EXPECT_EQ(41, ItemCategoryIndexCount[1]);
}

TEST_F(ItemAttributeTest, CodeBeyondTheListIsSkippedAndTheLoadGoesOn)
{
    EXPECT_EQ(0, ItemAttribute[ItemCode(17, 0)].Loaded);
    EXPECT_EQ(1, ItemAttribute[ItemCode(2, 0)].Loaded);
    EXPECT_STREQ("Loaded after the bad one", ItemAttribute[ItemCode(2, 0)].Name);
}

TEST_F(ItemAttributeTest, CheckedCodeNeedsASize)
{
    EXPECT_EQ(ItemCode(0, 3), MakeItemCodeChecked(0, 3));
    EXPECT_EQ(1, ItemAttribute[ItemCode(0, 9)].Loaded);
    EXPECT_EQ(-1, MakeItemCodeChecked(0, 9));
    EXPECT_EQ(-1, MakeItemCodeChecked(32, 0));
    EXPECT_EQ(-1, MakeItemCodeChecked(0, 512));
}

TEST_F(ItemAttributeTest, RangeCheckedReaders)
{
    EXPECT_EQ(0, GetItemOverlap(-1));
    EXPECT_EQ(0, GetItemOverlap(MAX_ITEM_CODE));
    EXPECT_EQ(-1, GetItemKindA(MAX_ITEM_CODE));
    EXPECT_FALSE(IsItemAttributeType5(-5));
}

TEST_F(ItemAttributeTest, LongTextsAreCut)
{
    const std::string longName(200, 'n');
    const std::string xml = "<ItemList><Section Index=\"0\"><Item Index=\"1\" Width=\"1\" Height=\"1\" Name=\"" +
                            longName + "\" ModelPath=\"" + longName + "\"/></Section></ItemList>";
    ASSERT_EQ(1, OpenItemScript(dir_.Write("Long.xml", xml)));
    EXPECT_EQ(95u, std::string(ItemAttribute[ItemCode(0, 1)].Name).size());
    EXPECT_EQ(31u, std::string(ItemAttribute[ItemCode(0, 1)].ModelPath).size());
}

TEST_F(ItemAttributeTest, BrokenFileKeepsTheTable)
{
    EXPECT_EQ(0, OpenItemScript(dir_.Write("Broken.xml", "<ItemList><Section")));
    EXPECT_EQ(1, ItemAttribute[ItemCode(0, 3)].Loaded);
    EXPECT_EQ(0, OpenItemScript(dir_.File("Missing.xml")));
    EXPECT_EQ(1, ItemAttribute[ItemCode(0, 3)].Loaded);
}

TEST_F(ItemAttributeTest, ReloadReplacesEntriesButKeepsCountsAndQuestMarks)
{
    ItemAttribute[ItemCode(1, 40)].QuestItem = 1;
    ASSERT_EQ(1, OpenItemScript(dir_.Write("Small.xml", "<ItemList><Section Index=\"1\"><Item Index=\"3\" Width=\"1\" "
                                                        "Height=\"1\"/></Section></ItemList>")));
    EXPECT_EQ(0, ItemAttribute[ItemCode(0, 3)].Loaded);
    EXPECT_EQ(1, ItemAttribute[ItemCode(1, 3)].Loaded);
    EXPECT_EQ(41, ItemCategoryIndexCount[1]);
    EXPECT_EQ(1, ItemAttribute[ItemCode(1, 40)].QuestItem);
    ItemAttribute[ItemCode(1, 40)].QuestItem = 0;
}

TEST_F(ItemAttributeTest, MissingRootLoadsNothing)
{
    ASSERT_EQ(1, OpenItemScript(dir_.Write("Other.xml", "<Other/>")));
    EXPECT_EQ(0, ItemAttribute[ItemCode(0, 3)].Loaded);
    EXPECT_EQ(255, ItemAttribute[ItemCode(0, 3)].Level);
}

TEST(ItemDropLevel, WindowOfEighteenLevels)
{
    const ItemTableScope items;
    TempDir dir;
    ASSERT_EQ(1, OpenItemScript(dir.Write("L.xml", R"(<ItemList>
      <Section Index="0"><Item Index="1" Width="1" Height="1" DropLevel="30" Drop="1"/>
        <Item Index="2" Width="1" Height="1" DropLevel="30" Drop="0"/></Section>
      <Section Index="13"><Item Index="8" Width="1" Height="1" ReqLevel="30" Drop="1"/>
        <Item Index="10" Width="1" Height="1" ReqLevel="5" Drop="1"/></Section>
      <Section Index="14"><Item Index="3" Width="1" Height="1" DropLevel="30" Drop="1"/>
        <Item Index="15" Width="1" Height="1" DropLevel="30" Drop="1"/></Section>
      <Section Index="15"><Item Index="0" Width="1" Height="1" DropLevel="30" Drop="1"/></Section>
    </ItemList>)")));

    struct Case
    {
        int category, index, monsterLevel, expected;
    };
    const Case cases[] = {
        {0, 1, 45, 5}, {0, 1, 48, 6}, {0, 1, 30, 0}, {0, 1, 49, -1}, {0, 1, 29, -1},
        {0, 2, 40, -1},                  // drop flag 0
        {13, 8, 48, 4},                  // capped
        {14, 3, 38, 0}, {14, 3, 39, -1}, {14, 15, 30, -1}, // category 14 window, index 15 never
        {15, 0, 48, 0},
        {0, 100, 40, -1},                // not defined: level 255
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetDropItemLevel(c.category, c.index, c.monsterLevel))
            << c.category << "," << c.index << " at " << c.monsterLevel;

    // The ring of change drops one time in ten, at monster level / 10 - 1 capped at 5.
    platform::srand(1);
    int drops = 0;
    for (int i = 0; i < 200; ++i)
    {
        const int level = GetDropItemLevel(13, 10, 90);
        ASSERT_TRUE(level == -1 || level == 5) << level;
        drops += level == 5;
    }
    EXPECT_GT(drops, 0);
    EXPECT_LT(drops, 60);
}

TEST(SampleItemList, EveryCategoryAndAnArmourSetForEveryClass)
{
    const ItemTableScope items;
    const char* source = std::getenv("PROJECT_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "PROJECT_SOURCE_DIR not set";
    ASSERT_EQ(1, OpenItemScript(std::string(source) + "/data/Data/Items/ItemList.xml"));
    for (int category = 0; category <= 16; ++category)
        EXPECT_GT(ItemCategoryIndexCount[category], 0) << category;
    for (int characterClass = 0; characterClass < ITEM_CLASS_COUNT; ++characterClass)
    {
        for (int section = 7; section <= 11; ++section)
        {
            bool found = false;
            for (int index = 0; index < ItemCategoryIndexCount[section]; ++index)
                found = found || ItemAttribute[ItemCode(section, index)].ClassPermission[characterClass] != 0;
            EXPECT_TRUE(found) << "class " << characterClass << " section " << section;
        }
    }
    EXPECT_EQ(ITEM_TYPE_NO_PRICE, ItemAttribute[ItemCode(14, 63)].Type);
    EXPECT_EQ(12, GetItemKindA(ItemCode(14, 300)));
}
}

