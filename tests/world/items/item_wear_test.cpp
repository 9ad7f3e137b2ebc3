// The wear of items: time-limited items never wear, the counters step the durability at their thresholds, and
// the item is rebuilt (result 2) only when its durability enters another penalty band.
#include "inventory_fixture.h"

using namespace itemtest;

namespace
{
class ItemWearTest : public InventoryFixture
{
};

// Every damage and time operation on a time-limited item: 0 and nothing changes.
TEST_F(ItemWearTest, TimeLimitedItemsNeverWear)
{
    struct Case
    {
        const char* name;
        int code;
        int (*wear)(CItem&, int wearer);
    };
    const Case cases[] = {
        {"once", kSword, [](CItem& i, int) { return i.WearOnce(); }},
        {"by time", kRing, [](CItem& i, int w) { return i.WearByTime(100000, w); }},
        {"melee", kSword, [](CItem& i, int w) { return i.WearMeleeWeapon(100000, w); }},
        {"ranged", kBow, [](CItem& i, int w) { return i.WearRangedWeapon(100000, w); }},
        {"magic", kStaff, [](CItem& i, int w) { return i.WearMagicWeapon(100000, w); }},
        {"armour", kShield, [](CItem& i, int w) { return i.WearArmor(100000, w); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CItem item = Make(c.code);
        item.m_Period = 1;
        const float before = item.m_Durability;
        EXPECT_EQ(0, c.wear(item, kUser));
        EXPECT_EQ(before, item.m_Durability);
        EXPECT_EQ(0, item.m_WearCounter);
    }
}

TEST_F(ItemWearTest, WearOnceNeverGoesBelowZero)
{
    CItem item = Make(kSword, 0, 0, 0.5f);
    EXPECT_EQ(0, item.WearOnce());
    EXPECT_EQ(0.0f, item.m_Durability);
}

TEST_F(ItemWearTest, TheTimeCounterStepsOnePastItsThreshold)
{
    CItem ring = Make(kRing);
    const float full = ring.m_Durability;
    ring.m_WearCounter = 563;
    EXPECT_EQ(static_cast<int>(full), ring.WearByTime(1, kUser)) << "564 is not past the threshold";
    EXPECT_EQ(1, ring.WearByTime(1, kUser));
    EXPECT_EQ(full - 1, ring.m_Durability);
    EXPECT_EQ(0, ring.m_WearCounter);
}

TEST_F(ItemWearTest, TheJewelleryMarginRaisesTheThreshold)
{
    User().JewelryWearMargin = 10.7f;
    CItem ring = Make(kRing);
    ring.m_WearCounter = 573;
    EXPECT_NE(1, ring.WearByTime(1, kUser)) << "574 is not past 564 + 10";
    EXPECT_EQ(1, ring.WearByTime(1, kUser));
}

TEST_F(ItemWearTest, AShieldWearsByItsDefenceTimesFive)
{
    CItem shield = Make(kShield);
    const int per = 5 * shield.m_DefenseOrigin;
    ASSERT_GT(per, 0);
    // 70 points of wear step the durability: 69 is the threshold.
    for (int hit = 0; hit < 69; ++hit)
        ASSERT_EQ(0, shield.WearArmor(per, kUser)) << "hit " << hit;
    EXPECT_EQ(1, shield.WearArmor(per, kUser));
    EXPECT_EQ(shield.m_MaxDurability - 1, shield.m_Durability);
}

// The rebuild follows the penalty bands only: a step inside a band keeps the figures and reports 1.
TEST_F(ItemWearTest, OnlyANewPenaltyBandRebuildsTheItem)
{
    CItem sword = Make(kSword);
    const int damage = sword.m_DamageMin;
    sword.m_WearCounter = 847;
    EXPECT_EQ(1, sword.WearMeleeWeapon(0, kUser)) << "the first point keeps the band";
    EXPECT_EQ(damage, sword.m_DamageMin);

    sword.m_Durability = sword.m_MaxDurability * 0.5f + 0.5f; // one point above half
    ASSERT_EQ(0, sword.CheckDurabilityState()) << "a band is compared, not every point";
    sword.m_WearCounter = 847;
    EXPECT_EQ(2, sword.WearMeleeWeapon(0, kUser)) << "below half the durability penalty band changes";
    EXPECT_LT(sword.m_DamageMin, damage);
    EXPECT_EQ(0, sword.CheckDurabilityState()) << "and a second check finds nothing more to change";
}
} // namespace
