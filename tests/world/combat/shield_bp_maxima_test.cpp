// The shield and BP maxima.
#include "combat_fixture.h"
#include "world/objects/shield_bp_maxima.h"

#include <gtest/gtest.h>

namespace
{
using ShieldAndBP = combattest::CombatFixture;

TEST_F(ShieldAndBP, ShieldFromLevelStatsAndDefence)
{
    OBJECT_DATA& u = User();
    SetCharacter(1, 400, 0, 0, 0, 0);
    gObjCalcMaxSD(&u);
    EXPECT_EQ(5333, u.MaxShield); // 160000 / 30

    u.mLevel = 100;
    u.Strength = 100;
    u.AddDexterity = 50;
    u.Defense = 81;
    gObjCalcMaxSD(&u);
    EXPECT_EQ(500 * 500 / 30 + 150 * 12 / 10 + 40, u.MaxShield);
}

TEST_F(ShieldAndBP, OnlyTheLordGainsShieldFromLeadership)
{
    OBJECT_DATA& u = User();
    u.AddLeadership = 100;
    for (int cls = 0; cls < 8; ++cls)
    {
        SCOPED_TRACE(cls);
        SetCharacter(cls, 1, 0, 0, 0, 0, 400);
        gObjCalcMaxSD(&u);
        EXPECT_EQ(cls == 4 ? 600 : 0, u.MaxShield); // (400 + 100) x 12 / 10
    }
}

// A divisor of 0 never divides: it counts as 1, as the settings reader stores it.
TEST_F(ShieldAndBP, ZeroLevelDivisorNeverDivides)
{
    gConfigArdo.ShieldGageConstB = 0;
    OBJECT_DATA& u = User();
    SetCharacter(1, 10, 0, 0, 0, 0);
    gObjCalcMaxSD(&u);
    EXPECT_EQ(100, u.MaxShield);
}

TEST_F(ShieldAndBP, BPByClassFactors)
{
    struct Case
    {
        int Class, Str, Dex, Vit, Energy, Leadership, Want;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1000, 0, 1000}, // knights take energy whole
        {0, 0, 0, 0, 1000, 0, 200},
        {6, 0, 0, 0, 100, 0, 100},
        {7, 0, 0, 0, 100, 0, 100},
        {2, 100, 100, 100, 100, 0, 100},
        {3, 100, 100, 100, 100, 0, 90},
        {5, 100, 100, 100, 100, 0, 90},
        {4, 100, 100, 100, 100, 100, 105},
        {0, 10, 10, 10, 10, 500, 11}, // leadership counts for the lord only
    };
    OBJECT_DATA& u = User();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Class);
        SetCharacter(c.Class, 1, c.Str, c.Dex, c.Vit, c.Energy, c.Leadership);
        gObjCalcMaxBP(&u);
        EXPECT_EQ(c.Want, u.MaxBP);
    }
}

TEST_F(ShieldAndBP, BPCountsTheAddedStats)
{
    OBJECT_DATA& u = User();
    SetCharacter(1, 1, 0, 0, 0, 100);
    u.AddEnergy = 50;
    u.AddVitality = 10;
    gObjCalcMaxBP(&u);
    EXPECT_EQ(153, u.MaxBP);
}

TEST_F(ShieldAndBP, BPLeavesNonUsersAndUnknownClassesAlone)
{
    OBJECT_DATA& u = User();
    SetCharacter(8, 1, 100, 100, 100, 100);
    u.MaxBP = 7;
    gObjCalcMaxBP(&u);
    EXPECT_EQ(7, u.MaxBP);
    u.Class = 1;
    u.Type = OBJ_MONSTER;
    gObjCalcMaxBP(&u);
    EXPECT_EQ(7, u.MaxBP);
}
}
