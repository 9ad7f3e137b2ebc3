#include "option_test_data.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace optiontest;

namespace
{
class ItemPriceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir();
        LoadOptionItems(*dir_);
        gItemSystemFor380.LoadScript(dir_->Write("Items/Item380Option.xml", R"(<Item380Option><ItemOption>
            <Item Cat="0" Index="20" Option1="1" Value1="10" Option2="2" Value2="20"/></ItemOption></Item380Option>)"));
    }
    static void TearDownTestSuite()
    {
        ResetItemTables(*dir_);
        delete dir_;
        dir_ = nullptr;
    }
    static TempDir* dir_;
};
TempDir* ItemPriceTest::dir_ = nullptr;

struct PriceCase
{
    const char* what;
    int code;
    int level;
    int option;
    int excellent;
    int option380;
    float durability; // -1: full
    uint64_t buy;
    uint64_t sell;
};

TEST_F(ItemPriceTest, PricesOfATableOfItems)
{
    static const PriceCase kCases[] = {
        {"one-handed weapon: (D + 40) D^2 / 8 + 100, 80 %", kBlade, 0, 0, 0, 0, -1, 580, 190},
        {"level 5 adds 4 to D", kBlade, 5, 0, 0, 0, -1, 5800, 1900},
        {"two-handed weapon keeps the whole value", kTwoHandBlade, 0, 0, 0, 0, -1, 720, 240},
        {"additional option level 2: + 14/10", kBlade, 0, 2, 0, 0, -1, 1300, 460},
        {"excellent: D + 25, then doubled", kBlade, 0, 0, 0x20, 0, -1, 18500, 6100},
        {"wear discount at half durability", kBlade, 0, 0, 0, 0, 10.0f, 580, 130},
        {"380 item without its bit", kCrimsonBlade, 0, 0, 0, 0, -1, 580, 190},
        {"380 item with its bit: + 16 %", kCrimsonBlade, 0, 0, 0, 0x80, -1, 670, 220},
        {"wings: (D + 40) D^2 x 11 + 40,000,000", kWings, 0, 0, 0, 0, -1, 43960000, 14653300},
        {"level multiplier past 32 bits is capped, not wrapped", kGuardianWings, 15, 0, 0, 0, -1, 3000000000ULL,
         1000000000ULL},
        {"attribute money, not rounded", kOrb, 0, 0, 0, 0, -1, 8000, 2666},
        {"no-price type", kFirecracker, 0, 0, 0, 0, -1, 0, 0},
        {"potion stack of 3", kPotion, 0, 0, 0, 0, 3.0f, 240, 80},
        {"potion of level 1 doubles", kPotion, 1, 0, 0, 0, 3.0f, 480, 160},
        {"large potion doubles", kLargePotion, 0, 0, 0, 0, 2.0f, 320, 100},
        {"bolts of durability 0", kBolt, 0, 0, 0, 0, 0.0f, 0, 0},
        {"bolts by durability, with the wear discount", kBolt, 0, 0, 0, 0, 100.0f, 39, 9},
        {"jewel", kJewel, 0, 0, 0, 0, -1, 3000000, 1000000},
        {"statue of level 3, no wear discount", kStatue, 3, 0, 0, 0, 0.5f, 100000, 33300},
        {"statue of level 0", kStatue, 0, 0, 0, 0, -1, 0, 0},
    };
    for (const PriceCase& c : kCases)
    {
        const CItem item = MakeItem(c.code, c.level, c.option, c.excellent, 0, c.option380, nullptr, c.durability);
        EXPECT_EQ(c.buy, item.m_BuyPrice) << c.what;
        EXPECT_EQ(c.sell, item.m_SellPrice) << c.what;
    }
}

TEST_F(ItemPriceTest, GemOfOtherLevelsIsRefilled)
{
    const CItem gem = MakeItem(kGem, 0, 0, 0, 0, 0, nullptr, 0.5f);
    EXPECT_FLOAT_EQ(gem.m_MaxDurability, gem.m_Durability);
    EXPECT_EQ(9000u, gem.m_BuyPrice);
    EXPECT_EQ(3000u, gem.m_SellPrice);
}

TEST_F(ItemPriceTest, BattlefieldServerSellsEverythingForOne)
{
    const int saved = gConfigread.ServerType;
    gConfigread.ServerType = SERVER_TYPE_BATTLEFIELD;
    for (int code : {kBlade, kWings, kOrb, kFirecracker, kPotion})
    {
        const CItem item = MakeItem(code);
        EXPECT_EQ(1u, item.m_BuyPrice) << code;
        EXPECT_EQ(1u, item.m_SellPrice) << code;
    }
    gConfigread.ServerType = saved;
}

TEST_F(ItemPriceTest, LevellingPetsArePricedByPetLevel)
{
    CItem raven = MakeItem(kRaven);
    raven.SetPetLevelExp(10, 0);
    EXPECT_EQ(10000000u, raven.m_BuyPrice);
    EXPECT_EQ(3333300u, raven.m_SellPrice);
    CItem horse = MakeItem(kDarkHorse);
    horse.SetPetLevelExp(3, 0);
    EXPECT_EQ(6000000u, horse.m_BuyPrice);
    EXPECT_EQ(2000000u, horse.m_SellPrice);
}

TEST_F(ItemPriceTest, MixValues)
{
    CItem jewel = MakeItem(kJewel);
    jewel.SetMixValue();
    EXPECT_EQ(100000, jewel.m_MixValue);
    CItem blade = MakeItem(kBlade);
    blade.SetMixValue();
    EXPECT_EQ(580, blade.m_MixValue);
    CItem empty;
    empty.m_MixValue = 7;
    empty.SetMixValue();
    EXPECT_EQ(7, empty.m_MixValue);
}
}
