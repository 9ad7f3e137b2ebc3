// Item decomposition: which rule an item falls under, the three powder rolls, the money by mode, and a table
// file that is longer than the table.
#include "item_extras_fixture.h"
#include "world/items/item_decomposition.h"

#include <gtest/gtest.h>

#include <string>

using namespace itemtest;

namespace
{
constexpr int kAt = 20;

const char* kRules = R"(<ItemDecomposition>
  <Item ItemKind="1" AcquisitionCount="2" RatePowder_Normal="7000" RatePowder_Rare="2500" RatePowder_Epic="500"
    NeedMoney_Manual="100" NeedMoney_Auto="150"/>
  <Item ItemKind="2" AcquisitionCount="3" RatePowder_Normal="0x64" RatePowder_Rare="100" RatePowder_Epic="100"
    NeedMoney_Manual="200" NeedMoney_Auto="250"/>
</ItemDecomposition>)";

class ItemDecompositionTest : public ItemExtrasFixture
{
protected:
    void SetUp() override
    {
        ItemExtrasFixture::SetUp();
        Load(kRules);
        User().Money = 1000;
    }

    void Load(const std::string& xml)
    {
        TempDir dir;
        g_ItemDecomposition.LoadItemDecompositionScript(dir.Write("ItemDecomposition.xml", xml));
    }

    int Decompose(const CItem& item, int mode)
    {
        Put(item, kAt);
        type_ = count_ = 0;
        return g_ItemDecomposition.DecomposeItem(kUser, kAt, mode, type_, count_);
    }

    int type_ = 0, count_ = 0;
};

TEST_F(ItemDecompositionTest, AnExcellentSetItemFallsUnderTheExcellentRule)
{
    CItem armour = Make(kSetArmour);
    armour.m_SetOption = 1;
    armour.m_Excellent = 0x02;
    SeedNextDraws({[](int r) { return r % 10000 < 7000; }});
    ASSERT_EQ(Decompose(armour, 1), 1);
    EXPECT_EQ(User().Money, 900); // the manual money of kind 1, not the 200 of the set rule
    EXPECT_EQ(type_, kNormalPowder);
    EXPECT_EQ(count_, 2);
    EXPECT_FALSE(User().pInventory[kAt].IsItem());
    EXPECT_EQ(Sent(0x28).size(), 1u);
}

TEST_F(ItemDecompositionTest, TheRollsAreIndependentAgainstGrowingSums)
{
    // 8000 misses the normal 7000; 1000 is below 7000 + 2500: the rare powder.
    SeedNextDraws({[](int r) { return r % 10000 >= 7000; }, [](int r) { return r % 10000 < 9500; }});
    CItem blade = Make(kBlade);
    blade.m_Excellent = 0x01;
    ASSERT_EQ(Decompose(blade, 2), 1);
    EXPECT_EQ(type_, ItemCode(14, 291));
    EXPECT_EQ(User().Money, 850);
}

TEST_F(ItemDecompositionTest, MoneyByMode)
{
    const struct
    {
        int mode;
        int money;
        int result;
        int left;
    } cases[] = {{1, 1000, 1, 900}, {2, 1000, 1, 850}, {3, 0, 1, 0}, {1, 99, 0, 99}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SetUp();
        User().Money = c.money;
        CItem blade = Make(kBlade);
        blade.m_Excellent = 0x01;
        EXPECT_EQ(Decompose(blade, c.mode), c.result);
        EXPECT_EQ(User().Money, c.left);
        EXPECT_EQ(User().pInventory[kAt].IsItem(), c.result == 0);
        TearDown();
    }
}

TEST_F(ItemDecompositionTest, ItemsOfNoRuleAreRefused)
{
    EXPECT_EQ(Decompose(Make(kBlade), 1), 0);   // nothing excellent, no set, no pentagram
    SetUp();
    EXPECT_EQ(Decompose(Make(kPentagramItem), 1), 0); // kind 3 has no row here
    EXPECT_TRUE(User().pInventory[kAt].IsItem());
    EXPECT_EQ(User().Money, 1000);
}

TEST_F(ItemDecompositionTest, AMissOfAllRollsAsksForNoPowder)
{
    CItem armour = Make(kSetArmour);
    armour.m_SetOption = 1;
    SeedNextDraws({[](int r) { return r % 10000 >= 100; }, [](int r) { return r % 10000 >= 200; },
                   [](int r) { return r % 10000 >= 300; }});
    ASSERT_EQ(Decompose(armour, 1), 1);
    EXPECT_EQ(type_, -1);
    EXPECT_EQ(count_, 0);
    EXPECT_FALSE(User().pInventory[kAt].IsItem());
}

TEST_F(ItemDecompositionTest, TheTableKeepsSixRowsAndAFailedLoadEmptiesIt)
{
    std::string many = "<ItemDecomposition>";
    for (int i = 1; i <= 8; ++i)
        many += "<Item ItemKind=\"" + std::to_string(i) + "\" AcquisitionCount=\"1\"/>";
    many += "</ItemDecomposition>";
    Load(many);
    EXPECT_EQ(g_ItemDecomposition.Rules().back().ItemKind, 6);

    Load("<ItemDecomposition><Item");
    for (const ItemDecompositionRule& r : g_ItemDecomposition.Rules())
        EXPECT_EQ(r.ItemKind, 0);
    CItem blade = Make(kBlade);
    blade.m_Excellent = 0x01;
    EXPECT_EQ(Decompose(blade, 1), 0);
}
} // namespace
