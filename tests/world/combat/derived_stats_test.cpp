// The derived window and elemental blocks and the two wing tables.
#include "world/objects/terrain_fixture.h"
#include "combat_fixture.h"
#include "world/combat/derived_stats.h"
#include "world/combat/wing_tables.h"

#include <gtest/gtest.h>

namespace
{
using namespace combattest;
using DerivedStats = CombatFixture;

TEST(WingTables, AttackIncreaseByCodeAndLevel)
{
    struct Case
    {
        int Code, Level, Want;
    };
    const Case cases[] = {
        {6406, 0, 121}, {6407, 2, 135}, {6424, 0, 135}, {6180, 3, 145}, {6410, 1, 173}, {6147, 4, 136},
        {6279, 0, 120}, {6276, 5, 117}, {6686, 1, 122}, {6185, 0, 112}, {6411, 0, 112}, {6144, 15, 142},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(c.Want, WingAttackIncreasePercent(c.Code, c.Level));
    }
    CItem wings = Make(ItemCode(12, 0));
    int value = 1000;
    ApplyWingAttackIncrease(wings, value);
    EXPECT_EQ(1120, value);
}

TEST(WingTables, AbsorbByCodeAndLevel)
{
    struct Case
    {
        int Code, Level, Want;
    };
    const Case cases[] = {
        {6147, 0, 125}, {6181, 1, 141}, {6184, 0, 124}, {6413, 2, 114}, {6422, 0, 120}, {6406, 3, 119},
        {6407, 0, 130}, {6425, 1, 131}, {6410, 0, 171}, {6431, 4, 164}, {6428, 0, 130}, {6430, 0, 129},
        {6686, 0, 110}, {6144, 0, 112},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(c.Want, WingAbsorbPercent(c.Code, c.Level));
    }
}

TEST_F(DerivedStats, NakedUserFigures)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    User().MaxMana = 1000;
    User().MaxLife = 500;
    Run();
    EXPECT_FLOAT_EQ(37.0f, User().StatManaRecovery); // 3.7 % of the mana maximum
    EXPECT_FLOAT_EQ(0.0f, User().StatLifeRecovery);  // regen mode 0 without items
    EXPECT_FLOAT_EQ(0.0f, User().StatDamageAbsorb);
    EXPECT_FLOAT_EQ(0.0f, User().StatWingDamageIncrease);
    EXPECT_FLOAT_EQ(static_cast<float>(350 / 30) / 10.0f + 1.0f, User().StatShieldRecovery);
    for (uint8_t r : User().Resistance)
        EXPECT_EQ(0, r);
}

TEST_F(DerivedStats, LifeRecoveryByRegenMode)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    OBJECT_DATA& u = User();
    u.MaxLife = 1000;
    User().RegenMode = 1;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(30.0f, User().StatLifeRecovery); // 3 %
    Equip(10, Make(kWizardRing, 0, 0, 2));        // option level 2: 2 + 3
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(50.0f, User().StatLifeRecovery);
    User().RegenMode = 0;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(20.0f, User().StatLifeRecovery); // option level alone
    User().LifeRecoveryAdd = 5000;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(1000.0f, User().StatLifeRecovery); // never above the maximum
}

TEST_F(DerivedStats, BPRecoveryInAndOutOfTheSafeZone)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    OBJECT_DATA& u = User();
    u.MaxBP = 100;
    u.AddBP = 0;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(7.0f, User().StatBPRecovery); // 2 + 100 x 5 / 100
    Data().SocketSum26 = 3;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(10.0f, User().StatBPRecovery);
    u.Class = 0;
    Data().SocketSum26 = 0;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(5.0f, User().StatBPRecovery); // 2 + 100 x 3 / 100
    u.X = -1; // outside every map: not safe
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(5.0f, User().StatBPRecovery);

    TempDir dir;
    ASSERT_TRUE(TerrainFile().Set(10, 10, MAP_ATTR_SAFE).LoadInto(MapC[100], dir, 100));
    u.Class = 1;
    u.MapNumber = 100;
    u.X = 10;
    u.Y = 10;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(10.0f, User().StatBPRecovery); // 5 in the safe zone + 5
    u.X = 11;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(7.0f, User().StatBPRecovery);
}

TEST_F(DerivedStats, WingFiguresOfAnUnlistedWing)
{
    SetCharacter(0, 50, 20, 20, 20, 100);
    Equip(7, Make(kSmallWings));
    Run();
    EXPECT_FLOAT_EQ(12.0f, User().StatDamageAbsorb);       // 1120
    EXPECT_FLOAT_EQ(12.0f, User().StatWingDamageIncrease); // 2 x (L + 56)
}

TEST_F(DerivedStats, WornOutWingsCountForNothing)
{
    SetCharacter(0, 50, 20, 20, 20, 100);
    CItem wings = Make(kSmallWings);
    wings.m_Durability = 0.0f;
    Equip(7, wings);
    Run();
    EXPECT_FLOAT_EQ(0.0f, User().StatDamageAbsorb);
    EXPECT_FLOAT_EQ(0.0f, User().StatWingDamageIncrease);
}

TEST_F(DerivedStats, MasterValuesOfTheWindow)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    OBJECT_DATA& u = User();
    Equip(1, Make(kShield));
    User().MasterEffects.Effect366 = -2.0f; // added whatever its sign
    User().MasterEffects.Effect369 = -3.0f; // only above 0
    User().MasterEffects.Effect623 = 4.0f;
    User().MasterEffects.Effect625 = 1.0f;
    User().MasterEffects.Effect624 = 6.0f; // no right-hand item
    User().MasterEffects.Effect354 = 9.0f; // no kind-2 weapon
    User().MasterEffects.StrongMindRate = -4;
    User().AccessoryBonus174 = 3;
    User().CriticalDamageRate = 10;
    gObjCalcDerivedStats(&u, 0);
    EXPECT_FLOAT_EQ(8.0f, User().StatCriticalRate);
    EXPECT_FLOAT_EQ(0.0f, User().StatExcellentRate);
    EXPECT_FLOAT_EQ(4.0f, User().StatShieldBlockRate);
    EXPECT_FLOAT_EQ(static_cast<float>(inventory_[1].m_BlockingRate * 10), User().StatBlockRate);
    EXPECT_FLOAT_EQ(0.0f, User().StatParryRate);
    EXPECT_FLOAT_EQ(0.0f, User().StatStunRate);
    EXPECT_FLOAT_EQ(-1.0f, User().StatStunResistance);
}

TEST_F(DerivedStats, ElementalFiguresWithoutAPentagram)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Run();
    EXPECT_EQ(16, User().ElementalAttackMinPvM); // S / 6
    EXPECT_EQ(25, User().ElementalAttackMaxPvP); // S / 4
    EXPECT_EQ(335, User().ElementalAttackRatePvM); // 100 / 4 + (40 / 2) x 3 + 50 x 5
    EXPECT_EQ(13, User().ElementalDefensePvP);     // D / 3
    EXPECT_EQ(13, User().ElementalDefenseRatePvM);
    EXPECT_EQ(0, User().ElementalDamagePercentPvP);
    EXPECT_EQ(0, User().ElementalAbsorbPercentPvM);
}

TEST_F(DerivedStats, ElementalFiguresOfAnUnknownClassAreTheFlatSums)
{
    SetCharacter(9, 50, 100, 40, 60, 20);
    User().Pentagram.FlatAttack[0] = 5;
    User().Pentagram.FlatAttack[2] = 2;
    User().Pentagram.AttackKind[0] = {2, 7}; // against monsters only
    gObjCalcElementalStats(&User());
    EXPECT_EQ(14, User().ElementalAttackMinPvM);
    EXPECT_EQ(14, User().ElementalAttackMaxPvM);
    EXPECT_EQ(7, User().ElementalAttackMinPvP);
}

TEST_F(DerivedStats, ElementalPercentsAndAbsorbNeverAboveZero)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    PentagramFigures& p = User().Pentagram;
    p.AttackGroup[0].Selector = 1;
    p.AttackGroup[1].Selector = 2;
    p.AttackPercentByGroup = 250;
    p.GeneralAttackPercent = 50;
    p.DefenseGroup[0].Selector = 2;
    p.AbsorbAgainstKind = 450;
    p.GeneralAbsorbPercent = 50;
    gObjCalcElementalStats(&User());
    EXPECT_EQ(2 * 50 / 100 + 4, User().ElementalDamagePercentPvP); // a = 2, then a x g / 100 + 2a
    EXPECT_EQ(5, User().ElementalDamagePercentPvM);
    EXPECT_EQ(-4 + 2, User().ElementalAbsorbPercentPvM); // -4, less -4 x 50 / 100
    EXPECT_EQ(0, User().ElementalAbsorbPercentPvP);
}
}
