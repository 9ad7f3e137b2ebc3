// The mastery option change: the weighted draws and what the change writes into the target item.
#include "world/economy/mastery_item_change_option.h"

#include "../objects/inventory_fixture.h"
#include "world/data/items/item_attribute.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int kStone = 14 * 512 + 345;
constexpr int kArmour = 8 * 512 + 60; // a mastery set piece (KindA 15)
constexpr int kWeapon = 0 * 512 + 60; // a mastery weapon (KindA 14)
constexpr int kStonePos = 12;
constexpr int kTargetPos = 20;

std::string File(const std::string& set, const std::string& weapon)
{
    return "<MasteryItemChangeOption><MasterySet>" + set + "</MasterySet><MasteryWeapon>" + weapon +
           "</MasteryWeapon></MasteryItemChangeOption>";
}

std::string WeaponRow(std::initializer_list<int> options, int rate = 1000000, int luck = 1)
{
    std::string row = "<Option";
    int i = 1;
    for (int o : options)
        row += " ExcOpt" + std::to_string(i++) + "=\"" + std::to_string(o) + "\"";
    return row + " Luck=\"" + std::to_string(luck) + "\" SuccessRate=\"" + std::to_string(rate) + "\"/>";
}

std::string SetRow(int setOption, int luck, int rate)
{
    return "<Option SetOption=\"" + std::to_string(setOption) + "\" Luck=\"" + std::to_string(luck) +
           "\" SuccessRate=\"" + std::to_string(rate) + "\"/>";
}

class MasteryChangeTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        for (auto [code, kind] : {std::pair{kArmour, 15}, std::pair{kWeapon, 14}})
        {
            saved_.push_back(ItemAttribute[code]);
            ItemAttribute[code].Loaded = 1;
            ItemAttribute[code].KindA = static_cast<uint8_t>(kind);
        }
        user_ = &Player("smith");
    }
    void TearDown() override
    {
        ItemAttribute[kArmour] = saved_[0];
        ItemAttribute[kWeapon] = saved_[1];
        PlayerInventoryTest::TearDown();
    }
    void Load(const std::string& xml)
    {
        g_MasteryItemChangeOption.LoadMasteryChangeOption(dir_.Write("MasteryItemChangeOption.xml", xml));
    }
    CItem& Target(int code, uint8_t setOption = 0, uint8_t luck = 0)
    {
        Put(*user_, kStonePos, kStone);
        CItem& t = Put(*user_, kTargetPos, code);
        t.m_SetOption = setOption;
        t.m_LuckFlag = luck;
        t.m_Excellent = 0;
        for (uint8_t& s : t.m_Socket)
            s = 255;
        return t;
    }
    bool Change() { return g_MasteryItemChangeOption.MasteryItemOptionChange(user_->m_Index, kStonePos, kTargetPos); }

    std::vector<ITEM_ATTRIBUTE> saved_;
    OBJECT_DATA* user_ = nullptr;
};

TEST_F(MasteryChangeTest, WeaponOptionsBecomeExcellentBitsAndSocketValuesInOrder)
{
    struct Case
    {
        std::initializer_list<int> options;
        uint8_t excellent;
        std::array<uint8_t, 5> sockets;
    };
    const Case cases[] = {
        {{0, 1, 255, 255, 255, 255}, 0x20 | 0x10, {255, 255, 255, 255, 255}},
        // 255 takes the first socket position, so 7 lands in the second.
        {{255, 7, 0, 255, 255, 255}, 0x20, {255, 7, 255, 255, 255}},
        // A sixth socket value has no place and is dropped.
        {{6, 7, 8, 9, 10, 11}, 0, {6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases)
    {
        Load(File("", WeaponRow(c.options)));
        CItem& t = Target(kWeapon, 0, 0);
        t.m_Excellent = 0x3F;
        ASSERT_TRUE(Change());
        EXPECT_EQ(t.m_Excellent, c.excellent);
        EXPECT_EQ(std::vector<uint8_t>(t.m_Socket, t.m_Socket + 5),
                  std::vector<uint8_t>(c.sockets.begin(), c.sockets.end()));
        EXPECT_EQ(t.m_LuckFlag, 0); // a weapon draw never gives luck
    }
}

TEST_F(MasteryChangeTest, AWeaponWithLuckAndThreeOptionsIsRefused)
{
    Load(File("", WeaponRow({0, 255, 255, 255, 255, 255})));
    CItem& t = Target(kWeapon, 0, 1);
    t.m_Socket[0] = 3;
    t.m_Socket[1] = 4;
    t.m_Excellent = 0x01;
    EXPECT_FALSE(Change());
    EXPECT_EQ(t.m_Excellent, 0x01);
    t.m_Socket[1] = 255;
    EXPECT_TRUE(Change());
    EXPECT_EQ(t.m_LuckFlag, 0);
}

TEST_F(MasteryChangeTest, SetDrawsKeepTheSetTypeBitsAndFollowTheWeights)
{
    Load(File(SetRow(1, 0, 600000) + SetRow(2, 1, 400000), ""));
    int fours = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i)
    {
        CItem& t = Target(kArmour, 0x12);
        ASSERT_TRUE(Change());
        EXPECT_EQ(t.m_SetOption & 0x33, 0x12);
        EXPECT_TRUE(t.m_SetOption == (0x12 | 4) || t.m_SetOption == (0x12 | 8)) << int(t.m_SetOption);
        fours += t.m_SetOption == (0x12 | 4) ? 1 : 0;
        EXPECT_EQ(t.m_LuckFlag, (t.m_SetOption & 8) != 0 ? 1 : 0);
    }
    EXPECT_NEAR(static_cast<double>(fours) / kDraws, 0.6, 0.04);
}

TEST_F(MasteryChangeTest, WeightsBelowAMillionCanPickNoRow)
{
    Load(File(SetRow(1, 0, 1), ""));
    int empty = 0;
    for (int i = 0; i < 200; ++i)
    {
        CItem& t = Target(kArmour, 0x01);
        ASSERT_TRUE(Change());
        empty += t.m_SetOption == 0 ? 1 : 0;
    }
    EXPECT_GT(empty, 190);
}

TEST_F(MasteryChangeTest, RefusedTargetsStayUnchanged)
{
    Load(File(SetRow(1, 0, 1000000), WeaponRow({0})));
    // No set bits; a lucky piece with the second set bit; another kind of item; outside the bag.
    CItem& plain = Target(kArmour, 0x00);
    EXPECT_FALSE(Change());
    EXPECT_EQ(plain.m_SetOption, 0);
    CItem& lucky = Target(kArmour, 0x01 | 8, 1);
    EXPECT_FALSE(Change());
    EXPECT_EQ(lucky.m_SetOption, 0x09);
    Target(14 * 512 + 13);
    EXPECT_FALSE(Change());
    EXPECT_FALSE(g_MasteryItemChangeOption.MasteryItemOptionChange(user_->m_Index, kStonePos, 204));
}

TEST_F(MasteryChangeTest, TheTablesHoldTenSetAndTwentyWeaponRows)
{
    std::string sets;
    for (int i = 0; i < 11; ++i)
        sets += SetRow(1, 0, 1);
    std::string weapons;
    for (int i = 0; i < 21; ++i)
        weapons += WeaponRow({0}, 1);
    Load(File(sets, weapons));
    EXPECT_EQ(g_MasteryItemChangeOption.SetCount(), 10);
    EXPECT_EQ(g_MasteryItemChangeOption.WeaponCount(), 20);
    EXPECT_TRUE(Logged("Max Armor ChangeOption count"));
    EXPECT_TRUE(Logged("Max Weapon ChangeOption count"));
    // Twenty weapon rows that pick none make the draw fail.
    CItem& t = Target(kWeapon);
    t.m_Excellent = 0x02;
    EXPECT_FALSE(Change());
    EXPECT_EQ(t.m_Excellent, 0x02);
}
} // namespace
