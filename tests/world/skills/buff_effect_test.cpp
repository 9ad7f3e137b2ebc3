// What each effect type does to the figures when a buff comes and goes, and the damage of the periodic types.
#include "skills_fixture.h"
#include "world/objects/buff_effect.h"

#include <functional>

namespace
{
using BuffEffects = SkillsTest;

struct FigureCase
{
    int type;
    int value;
    std::function<int&(OBJECT_DATA&)> field;
    int before;
    int applied;
    int reverted;
};

int& Int(int32_t& f)
{
    return f;
}
} // namespace

TEST_F(BuffEffects, EachTypeChangesItsFigureAndTakesTheChangeBack)
{
    // Each case's figure, set to `before`, after the apply and after the revert.
    const FigureCase cases[] = {
        {1, 5, [](OBJECT_DATA& o) -> int& { return Int(o.AttackSpeed); }, 10, 15, 10},
        {1, 5, [](OBJECT_DATA& o) -> int& { return Int(o.MagicSpeed); }, 10, 15, 10},
        {3, 5, [](OBJECT_DATA& o) -> int& { return Int(o.Defense); }, 20, 25, 20},
        {3, 5, [](OBJECT_DATA& o) -> int& { return Int(o.MagicDefense); }, 20, 25, 20},
        {9, 7, [](OBJECT_DATA& o) -> int& { return Int(o.AddStrength); }, 0, 7, 0},
        {11, 7, [](OBJECT_DATA& o) -> int& { return Int(o.AddVitality); }, 0, 7, 0},
        {12, 7, [](OBJECT_DATA& o) -> int& { return Int(o.AddEnergy); }, 0, 7, 0},
        {13, 7, [](OBJECT_DATA& o) -> int& { return Int(o.AddLeadership); }, 0, 7, 0},
        {14, 3, [](OBJECT_DATA& o) -> int& { return Int(o.DamageLeftMax); }, 100, 103, 100},
        {15, 3, [](OBJECT_DATA& o) -> int& { return Int(o.MagicDamageMax); }, 100, 103, 100},
        {22, 4, [](OBJECT_DATA& o) -> int& { return Int(o.MagicDefense); }, 20, 24, 20},
        {26, 4, [](OBJECT_DATA& o) -> int& { return Int(o.AttackRate); }, 50, 46, 50},
        {33, 4, [](OBJECT_DATA& o) -> int& { return Int(o.MagicDamageMin); }, 10, 14, 10},
        {57, 4, [](OBJECT_DATA& o) -> int& { return Int(o.CurseDamageMax); }, 10, 14, 10},
        {57, 4, [](OBJECT_DATA& o) -> int& { return Int(o.DamageRightMin); }, 10, 14, 10},
        {58, 4, [](OBJECT_DATA& o) -> int& { return Int(o.Defense); }, 10, 14, 10},
        {70, 30, [](OBJECT_DATA& o) -> int& { return Int(o.AddShield); }, 0, 30, 0},
        {71, 30, [](OBJECT_DATA& o) -> int& { return Int(o.AddBP); }, 0, 30, 0},
        {66, 2, [](OBJECT_DATA& o) -> int& { return Int(o.AddBP); }, 0, 30, 0},     // x (level 10 + master 5)
        {67, 2, [](OBJECT_DATA& o) -> int& { return Int(o.AddShield); }, 0, 30, 0}, // x (level 10 + master 5)
        {74, 6, [](OBJECT_DATA& o) -> int& { return Int(o.BlockRate); }, 10, 16, 10},
        {75, 8, [](OBJECT_DATA& o) -> int& { return Int(o.BlockRate); }, 5, 0, 8},
        {75, 3, [](OBJECT_DATA& o) -> int& { return Int(o.BlockRate); }, 5, 2, 5},
        {79, 3, [](OBJECT_DATA& o) -> int& { return Int(o.AttackSpeed); }, 10, 7, 10},
        {85, 2, [](OBJECT_DATA& o) -> int& { return Int(o.AttackDamageLeft); }, 10, 12, 10},
        {85, 2, [](OBJECT_DATA& o) -> int& { return Int(o.CurseDamageMin); }, 10, 12, 10},
        {93, 2, [](OBJECT_DATA& o) -> int& { return Int(o.DamageMax); }, 10, 12, 10},
        {93, 2, [](OBJECT_DATA& o) -> int& { return Int(o.AttackDamageRight); }, 10, 12, 10},
        {94, 2, [](OBJECT_DATA& o) -> int& { return Int(o.Defense); }, 10, 8, 10},
        {90, 10, [](OBJECT_DATA& o) -> int& { return Int(o.DamageRightMax); }, 100, 110, 100},
        {90, 10, [](OBJECT_DATA& o) -> int& { return Int(o.DamageLeftMin); }, 95, 104, 95},
        {21, 10, [](OBJECT_DATA& o) -> int& { return Int(o.ManaShieldPercent); }, 0, 10, 0},
        {28, 10, [](OBJECT_DATA& o) -> int& { return Int(o.Defense); }, 10, 10, 10},
        {123, 10, [](OBJECT_DATA& o) -> int& { return Int(o.Defense); }, 10, 10, 10},
    };
    for (const FigureCase& c : cases)
    {
        OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
        m.Level = 10;
        m.mLevel = 5;
        c.field(m) = c.before;
        gBuffEffect.ApplyEffect(&m, c.type, c.value);
        EXPECT_EQ(c.field(m), c.applied) << "type " << c.type;
        gBuffEffect.RevertEffect(&m, c.type, c.value);
        EXPECT_EQ(c.field(m), c.reverted) << "type " << c.type;
    }
}

TEST_F(BuffEffects, ByteAndWordFiguresKeepTheirWidths)
{
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    gBuffEffect.ApplyEffect(&m, 24, 5);
    gBuffEffect.ApplyEffect(&m, 86, 7);
    gBuffEffect.ApplyEffect(&m, 101, 9);
    gBuffEffect.ApplyEffect(&m, 102, 11);
    gBuffEffect.ApplyEffect(&m, 78, 0);
    EXPECT_EQ(m.DamageReflect, 5);
    EXPECT_EQ(m.DamageDecrease, 7);
    EXPECT_EQ(m.PvPDamageBonus, 9);
    EXPECT_EQ(m.AttackDamageBonus, 11);
    EXPECT_EQ(m.Blinded, 1);
    for (int type : {24, 86, 101, 102})
        gBuffEffect.RevertEffect(&m, type, type == 24 ? 5 : type == 86 ? 7 : type == 101 ? 9 : 11);
    gBuffEffect.RevertEffect(&m, 239, 0);
    EXPECT_EQ(m.DamageReflect, 0);
    EXPECT_EQ(m.DamageDecrease, 0);
    EXPECT_EQ(m.PvPDamageBonus, 0);
    EXPECT_EQ(m.AttackDamageBonus, 0);
    EXPECT_EQ(m.Blinded, 0);
}

TEST_F(BuffEffects, LifeBonusTakenBackNeverLeavesLifeAboveTheMaximum)
{
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    u.MaxLife = 100;
    u.AddLife = 50;
    u.Life = 150;
    gBuffEffect.RevertEffect(&u, 4, 80);
    EXPECT_EQ(u.AddLife, 0);
    EXPECT_EQ(u.Life, 100);
    // The new maximum and then the current life go to the user.
    const auto refills = FramesTo(kFirstUser, 0xC1, 0x26);
    ASSERT_EQ(refills.size(), 2u);
    EXPECT_EQ(refills[0][3], 0xFE);
    EXPECT_EQ(refills[1][3], 0xFF);
}

TEST_F(BuffEffects, TheManaShieldPercentNeverGoesBelowZero)
{
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    gBuffEffect.ApplyEffect(&m, 21, 10);
    gBuffEffect.ApplyEffect(&m, 21, 15);
    gBuffEffect.RevertEffect(&m, 21, 15);
    gBuffEffect.RevertEffect(&m, 21, 10);
    EXPECT_EQ(m.ManaShieldPercent, 0);
}

TEST_F(BuffEffects, PercentTypesWorkOnTheMaximumFigures)
{
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    m.MaxMana = 1000;
    m.Mana = 1150;
    gBuffEffect.ApplyEffect(&m, 31, 15);
    EXPECT_EQ(m.AddMana, 150);
    m.AddMana = 100; // something else took part of the bonus meanwhile
    gBuffEffect.RevertEffect(&m, 31, 15);
    EXPECT_EQ(m.AddMana, 0);
    EXPECT_EQ(m.Mana, 1000);

    struct Case
    {
        int value;
        int taken;
    };
    for (const Case& c : {Case{35, 100}, Case{0, 400}, Case{30, 100}, Case{20, 200}})
    {
        OBJECT_DATA& o = Monster(1, 30, 0, 120, 120);
        o.MaxLife = 1000;
        o.Life = 1000;
        gBuffEffect.ApplyEffect(&o, 32, c.value);
        EXPECT_EQ(o.AddLife, -c.taken) << c.value;
        EXPECT_EQ(o.Life, 1000 - c.taken) << c.value;
        gBuffEffect.RevertEffect(&o, 32, c.value);
        EXPECT_EQ(o.AddLife, 0) << c.value;
    }
}

TEST_F(BuffEffects, TheDexterityBonusStampsItsTimeAndTheMasterBuffEndsItsBonus)
{
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    u.lpUserData->DexterityChangeTick = 0;
    gBuffEffect.ApplyEffect(&u, 10, 6);
    EXPECT_EQ(u.AddDexterity, 6);
    EXPECT_EQ(u.lpUserData->DexterityChangeTick, Now());
    u.MasterEffects.Buff139Bonus = 3;
    gBuffEffect.ApplyEffect(&u, 34, 5);
    gBuffEffect.RevertEffect(&u, 34, 5);
    EXPECT_EQ(u.MasterEffects.Buff139Bonus, 0);
    // Type 77 ends a master effect on the client when it goes.
    ClearSent();
    gBuffEffect.RevertEffect(&u, 77, 300);
    const auto ends = FramesTo(kFirstUser, 0xC1, 0x2C);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (std::vector<uint8_t>{0xC1, 0x08, 0x2C, 0x12, 0x2C, 0x01, 7, 0}));
}

TEST_F(BuffEffects, TheLastTypeKillsWhenItEnds)
{
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    m.Life = 500;
    gBuffEffect.ApplyEffect(&m, 104, 0);
    EXPECT_EQ(m.Life, 500);
    gBuffEffect.RevertEffect(&m, 104, 0);
    EXPECT_EQ(m.Life, 0);
}

TEST_F(BuffEffects, PeriodicDamageSplitsBetweenShieldAndLifeOnlyBetweenUsers)
{
    struct Case
    {
        int type;
        int value;
        bool userAttacker;
        int shield;
        double lifeAfter;
        int shieldAfter;
    };
    for (const Case& c : {Case{18, 100, true, 1000, 4990, 910}, Case{18, 100, true, 50, 4950, 0},
                          Case{18, 100, false, 1000, 4900, 1000}, Case{19, 10, false, 1000, 4500, 1000},
                          Case{19, 10, true, 1000, 5000, 500}, Case{19, 10, true, 200, 4700, 0},
                          Case{90, 30, false, 0, 4970, 0}})
    {
        OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
        OBJECT_DATA& a = c.userAttacker ? User(kFirstUser + 1, "Ann", 0, 121, 120) : Monster(1, 30, 0, 121, 120);
        u.Life = 5000;
        u.MaxLife = 5000;
        u.Shield = c.shield;
        u.LastAttacker = &a;
        gBuffEffect.ApplyTickEffect(&u, c.type, c.value);
        EXPECT_EQ(u.Life, c.lifeAfter) << c.type << "/" << c.value << "/" << c.shield;
        EXPECT_EQ(u.Shield, c.shieldAfter) << c.type << "/" << c.value << "/" << c.shield;
    }
}

TEST_F(BuffEffects, FlatDamageSparesTheDeadAndDrainBackGivesItBack)
{
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    m.Life = 400;
    m.MaxLife = 1000;
    m.Live = 0;
    gBuffEffect.ApplyTickEffect(&m, 18, 50);
    EXPECT_EQ(m.Life, 400);
    m.Live = 1;
    gBuffEffect.ApplyTickEffect(&m, 80, 50);
    EXPECT_EQ(m.Life, 350);
    ASSERT_TRUE(gObjAddBuffEffect(&m, 137, 0, 0, 0, kFirstUser, 10, 0, -1));
    gBuffEffect.ApplyTickEffect(&m, 80, 50);
    EXPECT_EQ(m.Life, 350);
    gBuffEffect.ApplyTickEffect(&m, 7, 50);
    EXPECT_EQ(m.Life, 350);
    m.Connected = PLAYER_LOGGED;
    gBuffEffect.ApplyTickEffect(&m, 18, 50);
    gBuffEffect.ApplyEffect(&m, 3, 5);
    EXPECT_EQ(m.Life, 350);
    EXPECT_EQ(m.Defense, 0);
}

TEST_F(BuffEffects, TheHalfSecondTickDealsTypeNinety)
{
    OBJECT_DATA& m = Monster(1, 30, 0, 120, 120);
    m.Life = 400;
    ASSERT_TRUE(gObjAddBuffEffect(&m, 1, 90, 20, 18, 99, 10, 0, -1));
    gObjApplyBuffTickEffects(&m);
    EXPECT_EQ(m.Life, 380);
}
