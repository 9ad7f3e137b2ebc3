// Jewel bundles: packing takes exactly the jewels and the price, the refusals answer their codes and change
// nothing, unpacking checks the bundle and the free places, and a request from outside the bundling window gets
// no answer at all.
#include "tests/world/crafting/crafting_fixture.h"

#include "world/crafting/jewel_mix_system.h"

#include <gtest/gtest.h>

#include <vector>

using namespace crafttest;

namespace
{
class JewelMixTest : public CraftingFixture
{
protected:
    void SetUp() override
    {
        CraftingFixture::SetUp();
        User().m_IfState.use = 1;
        User().m_IfState.type = 12;
        User().ChaosLock = 0;
    }

    void Jewels(int code, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(Make(code), 12 + i);
    }

    std::vector<std::vector<uint8_t>> Answers() const { return Sent(0xBC); }
    static std::vector<uint8_t> Answer(uint8_t sub, uint8_t code) { return {0xC1, 0x05, 0xBC, sub, code}; }
};

TEST_F(JewelMixTest, PackingTenJewelsTakesThemAndThePrice)
{
    Jewels(kBless, 11);
    User().Money = 500000;
    g_JewelMixSystem.MixJewel(kUser, 0, 0);
    EXPECT_EQ(Answers(), (std::vector<std::vector<uint8_t>>{Answer(0, 1)}));
    EXPECT_EQ(User().Money, 0);
    int left = 0;
    for (int position = 12; position < 23; ++position)
        left += User().pInventory[position].IsItem() ? 1 : 0;
    EXPECT_EQ(left, 1) << "the eleventh jewel stays";
    EXPECT_EQ(User().ChaosLock, 0);
}

TEST_F(JewelMixTest, PackingRefusalsAnswerTheirCodes)
{
    struct Case
    {
        const char* name;
        int jewels;
        int money;
        int kind;
        int size;
        uint8_t code;
    } cases[] = {
        {"nine jewels", 9, 500000, 0, 0, 4},
        {"too little zen", 10, 499999, 0, 0, 5},
        {"a pack size of 3", 10, 500000, 0, 3, 3},
        {"a kind of 10", 10, 500000, 10, 0, 2},
    };
    for (const Case& c : cases)
    {
        Reset();
        Jewels(kBless, c.jewels);
        User().Money = c.money;
        g_JewelMixSystem.MixJewel(kUser, c.kind, c.size);
        EXPECT_EQ(Answers(), (std::vector<std::vector<uint8_t>>{Answer(0, c.code)})) << c.name;
        EXPECT_EQ(User().Money, c.money) << c.name;
        EXPECT_TRUE(User().pInventory[12].IsItem()) << c.name;
        EXPECT_EQ(User().ChaosLock, 0) << c.name;
    }
}

TEST_F(JewelMixTest, UnpackingChecksTheBundleAndTheFreePlaces)
{
    User().Money = 5000000;
    Put(Make(kSoulBundle, 2), 12);
    g_JewelMixSystem.UnMixJewel(kUser, 0, 2, 12);
    EXPECT_EQ(Answers().back(), Answer(1, 6)) << "a soul bundle is no bless bundle";
    g_JewelMixSystem.UnMixJewel(kUser, 1, 1, 12);
    EXPECT_EQ(Answers().back(), Answer(1, 3)) << "the bundle's level differs";
    g_JewelMixSystem.UnMixJewel(kUser, 1, 2, 13);
    EXPECT_EQ(Answers().back(), Answer(1, 4)) << "nothing there";
    g_JewelMixSystem.UnMixJewel(kUser, 1, 2, 204);
    EXPECT_EQ(Answers().back(), Answer(1, 5));
    EXPECT_TRUE(User().pInventory[12].IsItem());

    for (int position = InventoryBagPosition(0, 2); position < InventoryBagPosition(0, 8); ++position)
        Put(Make(kChaosJewel), position); // 48 cells taken: 64 - 1 - 48 = 15 free of the 30 needed
    g_JewelMixSystem.UnMixJewel(kUser, 1, 2, 12);
    EXPECT_EQ(Answers().back(), Answer(1, 7));
    EXPECT_TRUE(User().pInventory[12].IsItem()) << "the bundle stays";
    EXPECT_EQ(User().Money, 5000000);
}

TEST_F(JewelMixTest, UnpackingDeletesTheBundleAndTakesThePrice)
{
    User().Money = 1000000;
    Put(Make(kSoulBundle, 0), 12);
    g_JewelMixSystem.UnMixJewel(kUser, 1, 0, 12);
    EXPECT_EQ(Answers().back(), Answer(1, 1));
    EXPECT_FALSE(User().pInventory[12].IsItem());
    EXPECT_EQ(Sent(0x28).back(), (std::vector<uint8_t>{0xC1, 0x05, 0x28, 12, 1}));
    EXPECT_EQ(User().Money, 0);
}

TEST_F(JewelMixTest, OutsideTheBundlingWindowOrUnderTheLockTheRequestIsNotDone)
{
    Jewels(kBless, 10);
    User().Money = 500000;
    User().m_IfState.type = 7;
    g_JewelMixSystem.MixJewel(kUser, 0, 0);
    EXPECT_TRUE(Answers().empty());

    User().m_IfState.type = 12;
    User().ChaosLock = 1;
    g_JewelMixSystem.MixJewel(kUser, 0, 0);
    EXPECT_EQ(Answers(), (std::vector<std::vector<uint8_t>>{Answer(0, 0)}));
    EXPECT_EQ(User().Money, 500000);
}

TEST_F(JewelMixTest, TheBundleCodesAreTheTables)
{
    EXPECT_TRUE(CJewelMixSystem::IsJewelBundleItem(kBlessBundle));
    EXPECT_TRUE(CJewelMixSystem::IsJewelBundleItem(kChaosBundle));
    EXPECT_TRUE(CJewelMixSystem::IsJewelBundleItem(ItemCode(12, 143)));
    EXPECT_FALSE(CJewelMixSystem::IsJewelBundleItem(kBless));
}

TEST_F(JewelMixTest, ThePricesComeFromTheJoinVyrSection)
{
    TempDir dir;
    g_JewelMixSystem.LoadMixPricesFrom(dir.Write("Common.ini", "[joinvyr]\nSoul20MixPrice = 123\nUnMixJewelPrice = 7\n"));
    EXPECT_EQ(g_JewelMixSystem.Row(1, 1).price, 123);
    EXPECT_EQ(g_JewelMixSystem.Row(1, 1).count, 20);
    EXPECT_EQ(g_JewelMixSystem.Row(0, 2).price, 1500000) << "a missing key keeps its default";
    EXPECT_EQ(g_JewelMixSystem.UnMixPrice(), 7);
    g_JewelMixSystem.LoadMixPricesFrom(dir.Write("Common.ini", "[joinvyr]\n"));
}
} // namespace
