// The experience bonus of worn items and maps.
#include "combat_fixture.h"
#include "world/combat/exp_bonus_items.h"

#include <gtest/gtest.h>

namespace
{
using namespace combattest;
using ExpBonusItems = CombatFixture;

TEST(ExpBonusScale, StepsOfFiftyPercent)
{
    const std::pair<int, int> cases[] = {{0, 100},   {100, 100}, {101, 110}, {150, 110}, {151, 120},
                                         {245, 130}, {751, 240}, {800, 240}, {801, 250}, {5000, 250}};
    for (const auto& [percent, want] : cases)
    {
        SCOPED_TRACE(percent);
        EXPECT_EQ(want, gObjGetExpBonusScale(percent));
    }
}

TEST_F(ExpBonusItems, ItemsAndTheKilledMonstersElement)
{
    struct Case
    {
        const char* Name;
        int Pet, Ring1, Ring2, Element, EventReward;
        uint32_t Want;
    };
    const Case cases[] = {
        {"none", -1, -1, -1, 0, 0, 1000},
        {"panda pet", kPandaPet, -1, -1, 0, 0, 1650},                       // 150 % x 110 %
        {"panda pet and brown ring", kPandaPet, kBrownPandaRing, -1, 0, 0, 3185}, // 245 % x 130 %
        {"both rings", -1, kBrownPandaRing, kPinkPandaRing, 0, 0, 2160},   // 180 % x 120 %
        {"elemental monster", -1, -1, -1, 3, 0, 1265},                      // 115 % x 110 %
        {"event reward: items count for nothing", kPandaPet, kPinkPandaRing, -1, 2, 1, 1265},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetUp();
        SetCharacter(1, 100, 100, 100, 100, 100);
        if (c.Pet >= 0)
            Equip(8, Make(c.Pet));
        if (c.Ring1 >= 0)
            Equip(10, Make(c.Ring1));
        if (c.Ring2 >= 0)
            Equip(11, Make(c.Ring2));
        OBJECT_DATA monster;
        monster.ElementNumber = c.Element;
        uint32_t exp = 1000;
        gObjApplyExpBonusItems(&User(), &monster, &exp, c.EventReward);
        EXPECT_EQ(c.Want, exp);
    }
}

TEST_F(ExpBonusItems, WornOutItemsAndNoMonster)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    CItem pet = Make(kPandaPet);
    pet.m_Durability = 0.0f;
    Equip(8, pet);
    uint32_t exp = 1000;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 0);
    EXPECT_EQ(1000u, exp);
}

TEST_F(ExpBonusItems, MountAtTheRidePositionAddsItsHornBonus)
{
    const int16_t saved = gConfigread.RedFenrirAddExpPercent;
    gConfigread.RedFenrirAddExpPercent = 20;
    SetCharacter(1, 100, 100, 100, 100, 100);
    Equip(8, Make(kHornMount));
    uint32_t exp = 1000;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 0);
    EXPECT_EQ(1000u, exp); // not ridden: no ride position
    User().RidePetSlot = 8;
    exp = 1000;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 0);
    EXPECT_EQ(1200u, exp); // + 20 %, after the step factor was taken
    exp = 1000;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 1);
    EXPECT_EQ(1000u, exp); // an event reward counts no items
    gConfigread.RedFenrirAddExpPercent = saved;
}

TEST_F(ExpBonusItems, MapBonuses)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    uint32_t exp = 1000;
    User().MapNumber = 116;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 0);
    EXPECT_EQ(2000u * 120 / 100, exp); // 200 % x 120 %
    gConfigArdo.BonusExpKuberaMine = 50.5f;
    User().MapNumber = 5;
    exp = 1000;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 0);
    EXPECT_EQ(1500u * 110 / 100, exp); // trunc(100 + 50.5) = 150 %
}

TEST_F(ExpBonusItems, HugeAmountsDoNotWrap)
{
    SetCharacter(1, 100, 100, 100, 100, 100);
    Equip(8, Make(kPandaPet));
    Equip(10, Make(kBrownPandaRing));
    uint32_t exp = 4000000000u;
    gObjApplyExpBonusItems(&User(), nullptr, &exp, 0);
    EXPECT_EQ(4294967295u, exp);
}
}
