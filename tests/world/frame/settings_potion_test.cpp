#include "world/objects/potion_use.h"
#include "world/data/object_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<OBJECT_DATA> User()
{
    auto user = std::make_unique<OBJECT_DATA>();
    user->MaxLife = 1000;
    user->Life = 900;
    user->MaxMana = 333;
    user->AddMana = 0;
    user->Mana = 0;
    user->MaxShield = 200;
    user->AddShield = 50;
    user->Shield = 10;
    user->MaxBP = 40;
    user->BP = 70;
    return user;
}
}

TEST(PotionUse, RestoresPercentOfTheMaximumUpToIt)
{
    PotionSettings s;
    s.LargeLifePotionRate = 50;
    s.SmallManaPotionRate = 10;
    s.LargeCompoundPotionRate1 = 5;
    s.LargeCompoundPotionRate2 = 10;
    uint32_t last = 0;

    auto user = User();
    EXPECT_TRUE(ApplyPotion(s, *user, POTION_LARGE_LIFE, 5000, last));
    EXPECT_DOUBLE_EQ(user->Life, 1000); // 900 + 500, cut to the maximum
    EXPECT_EQ(user->BP, 40);            // BP above its maximum is cut
    EXPECT_EQ(last, 5000u);

    EXPECT_TRUE(ApplyPotion(s, *user, POTION_SMALL_MANA, 6000, last));
    EXPECT_DOUBLE_EQ(user->Mana, 33); // 33.3 truncated to whole points

    user->Life = 100;
    EXPECT_TRUE(ApplyPotion(s, *user, POTION_LARGE_COMPOUND, 7000, last));
    EXPECT_DOUBLE_EQ(user->Life, 150); // rate 1 on life
    EXPECT_EQ(user->Shield, 35);       // rate 2 on the shield of 250 (base plus additions)
}

TEST(PotionUse, AllRatesZeroStillTakeEffect)
{
    PotionSettings s;
    uint32_t last = 0;
    auto user = User();
    EXPECT_TRUE(ApplyPotion(s, *user, POTION_ELITE_LIFE, 100, last));
    EXPECT_DOUBLE_EQ(user->Life, 900);
    EXPECT_TRUE(ApplyPotion(s, *user, 1234, 200, last)); // not a potion code: restores nothing
}

TEST(PotionUse, AutoPotionCheckRefusesQuickPotions)
{
    PotionSettings s;
    s.CheckAutoPotionHack = 1;
    s.CheckAutoPotionHackTolerance = 1000;
    s.SmallLifePotionRate = 1;
    auto user = User();
    uint32_t last = 0;
    ASSERT_TRUE(ApplyPotion(s, *user, POTION_SMALL_LIFE, 10000, last));
    EXPECT_FALSE(ApplyPotion(s, *user, POTION_SMALL_LIFE, 10400, last));
    EXPECT_DOUBLE_EQ(user->Life, 910); // the refused one changed nothing
    EXPECT_EQ(last, 10000u);
    EXPECT_TRUE(ApplyPotion(s, *user, POTION_SMALL_LIFE, 11000, last)); // 1000 ms after the accepted one
    // The interval is unsigned: it holds across the wrap of the tick count.
    last = 0xFFFFFF00u;
    EXPECT_FALSE(ApplyPotion(s, *user, POTION_SMALL_LIFE, 0x100u, last));
    EXPECT_TRUE(ApplyPotion(s, *user, POTION_SMALL_LIFE, 0x400u, last));
}
