// The raw damage of physical, magic and curse hits: rolls, critical and excellent hits, dual wielding, bows,
// the duel cut, monsters, skill damage and the charge table of the charged skills.
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/damage_flags.h"
#include "world/data/harmony_block.h"
#include "world/skills/master_skill_effects.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using combattest::kBook;
using combattest::kCrossbow;
using combattest::kStaff;
using combattest::kSword;

class AttackDamageTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        skill_.m_Skill = 41;
    }
    // The attacker's fixed rolls: right and left damage ranges of one value each.
    void Rolls(int right, int left)
    {
        OBJECT_DATA& a = O(kAttacker);
        a.DamageRightMin = a.DamageRightMax = right;
        a.DamageLeftMin = a.DamageLeftMax = left;
    }
    int Physical(int defense, int duel = 0, CMagicInf* skill = nullptr, int* kindOut = nullptr,
                 OBJECT_DATA* attacker = nullptr, int monsterAttackKind = 0)
    {
        int kind = 0;
        const int damage = gObjAttack.CalcAttackDamage(attacker != nullptr ? attacker : &O(kAttacker), &O(kTarget),
                                                       defense, kind, duel, skill, monsterAttackKind);
        if (kindOut != nullptr)
            *kindOut = kind;
        return damage;
    }
    CMagicInf skill_;
};

struct PhysicalCase
{
    const char* name;
    std::function<void(AttackDamageTest&, OBJECT_DATA& a)> set;
    int duel;
    bool withSkill;
    int damage;
    int kind;
};
} // namespace

TEST_F(AttackDamageTest, OneRollBetweenTheMinimumAndTheMaximumLessDefence)
{
    int low = 1000;
    int high = -1000;
    for (int i = 0; i < 2000; ++i)
    {
        const int d = Physical(10);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    EXPECT_EQ(low, 30); // 40 - 10
    EXPECT_EQ(high, 50); // 60 - 10
    EXPECT_EQ(Physical(100), 0); // never below 0 for users
}

TEST_F(AttackDamageTest, WorkedCasesOfPhysicalHits)
{
    const auto critical = [](AttackDamageTest&, OBJECT_DATA& a) {
        a.CriticalDamageRate = 100;
        a.CriticalDamageAdd = 7;
        attack::SetHarmonySlot(a, 5, 3); // a weapon's critical-damage harmony option
    };
    const auto excellent = [](AttackDamageTest&, OBJECT_DATA& a) {
        a.ExcellentDamageRate = 100;
        a.ExcellentDamageAdd = 5;
    };
    const auto twoSwords = [](AttackDamageTest& t, OBJECT_DATA&) {
        t.Hold(kAttacker, 0, kSword);
        t.Hold(kAttacker, 1, kSword);
        t.Rolls(50, 30);
    };
    const auto bow = [](AttackDamageTest& t, OBJECT_DATA& a) {
        a.Class = 2;
        t.Hold(kAttacker, 0, kCrossbow);
        t.Rolls(50, 30);
        // The bow and crossbow strengthenings as the master skill store leaves them.
        StoreMasterSkillEffect(a, 435, 5.5f, 1);
        StoreMasterSkillEffect(a, 436, 2.0f, 1);
    };
    const std::vector<PhysicalCase> cases = {
        {"a critical hit is the maximum plus both critical additions", critical, 0, false, 60 + 7 + 3 - 10,
         DAMAGE_FLAG_CRITICAL},
        {"an excellent hit adds a fifth of the maximum and the excellent addition", excellent, 0, false,
         60 + 12 + 5 - 10, DAMAGE_FLAG_EXCELLENT},
        {"when both roll the hit is excellent",
         [&](AttackDamageTest& t, OBJECT_DATA& a) {
             critical(t, a);
             excellent(t, a);
         },
         0, false, 60 + 7 + 3 + 12 + 5 - 10, DAMAGE_FLAG_EXCELLENT},
        {"a user target's resistance cancels the critical roll",
         [&](AttackDamageTest& t, OBJECT_DATA& a) {
             critical(t, a);
             t.Rolls(50, 50);
             t.O(kTarget).AttackFigures.CriticalResistance = 100;
         },
         0, false, 50 - 10, 0},
        {"two swords of a knight add both rolls", twoSwords, 0, false, 50 + 30 - 10, 0},
        {"dual wielding always loses the critical addition",
         [&](AttackDamageTest& t, OBJECT_DATA& a) {
             twoSwords(t, a);
             a.CriticalDamageAdd = 7;
         },
         0, false, 50 + 30 - 10 - 7, 0},
        {"a duel cuts both rolls to 60 % before the defence", twoSwords, 1, false, 80 * 60 / 100 - 10, 0},
        {"a left sword whose requirements fail is no dual wield",
         [&](AttackDamageTest& t, OBJECT_DATA& a) {
             twoSwords(t, a);
             a.pInventory[1].m_Valid = 0;
         },
         0, false, 50 - 10, 0},
        {"a wizard never wields two",
         [&](AttackDamageTest& t, OBJECT_DATA& a) {
             twoSwords(t, a);
             a.Class = 0;
         },
         0, false, 50 - 10, 0},
        {"with a skill the left hand of a dual wield takes only the skill addition",
         [&](AttackDamageTest& t, OBJECT_DATA& a) {
             twoSwords(t, a);
             t.skill_.m_DamageMin = t.skill_.m_DamageMax = 10;
             attack::SetHarmonySlot(a, 6, 2); // a weapon's skill-damage harmony option
         },
         0, true, (50 + 12) + (30 + 2) - 10, 0},
        {"a single weapon takes the skill damage", [&](AttackDamageTest& t, OBJECT_DATA&) {
             t.Rolls(50, 30);
             t.skill_.m_DamageMin = t.skill_.m_DamageMax = 10;
         },
         0, true, 50 + 10 - 10, 0},
        {"a bow adds its two bow figures after the defence", bow, 0, false, 50 - 10 + 5 + 2, 0},
        {"a bow in a duel", bow, 1, false, 50 * 60 / 100 - 10 + 5 + 2, 0},
        {"the special potion adds 15", [](AttackDamageTest& t, OBJECT_DATA& a) {
             t.Rolls(50, 50);
             a.SpecialPotionFlag = 1;
         },
         0, false, 50 - 10 + 15, 0},
        {"a lord's skill adds strength and energy shares",
         [](AttackDamageTest& t, OBJECT_DATA& a) {
             t.Rolls(50, 50);
             a.Class = 4;
             t.skill_.m_Skill = 61;
         },
         0, true, 50 + 100 / 25 + 100 / 50 - 10, 0},
        {"a lord without the dark horse gets no mount term for skill 62",
         [](AttackDamageTest& t, OBJECT_DATA& a) {
             t.Rolls(50, 50);
             a.Class = 4;
             t.skill_.m_Skill = 62;
         },
         0, true, 50 - 10, 0},
        {"a lord riding the dark horse for skill 62",
         [](AttackDamageTest& t, OBJECT_DATA& a) {
             t.Rolls(50, 50);
             a.Class = 4;
             a.Leadership = 50;
             t.skill_.m_Skill = 62;
             t.Hold(kAttacker, 8, 6660).m_PetLevel = 10;
             a.RidePetSlot = 8;
             gConfigArdo.DarkHorseDamageMultiplier = 50.0f;
         },
         0, true, 50 + (50 / 5 + 100 / 10 + 10 * 10) * 50 / 100 - 10, 0},
    };
    for (const PhysicalCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& a = O(kAttacker);
        Figures(a);
        a.CriticalDamageRate = a.ExcellentDamageRate = 0;
        a.CriticalDamageAdd = a.ExcellentDamageAdd = 0;
        a.SpecialPotionFlag = 0;
        a.Leadership = 0;
        a.RidePetSlot = 0;
        a.AttackFigures = {};
        O(kTarget).AttackFigures = {};
        a.MasterEffects = {};
        std::fill(std::begin(a.HarmonyRest), std::end(a.HarmonyRest), uint8_t{0});
        for (int position : {0, 1, 8})
            a.pInventory[position].Clear();
        skill_ = CMagicInf();
        skill_.m_Skill = 41;
        c.set(*this, a);
        int kind = -1;
        EXPECT_EQ(Physical(10, c.duel, c.withSkill ? &skill_ : nullptr, &kind), c.damage);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(AttackDamageTest, MonsterHits)
{
    OBJECT_DATA& m = O(kMonster);
    // Kind 28 always deals 120 % of the maximum, with the elemental attack of an elemental monster.
    EXPECT_EQ(Physical(10, 0, nullptr, nullptr, &m, 28), 30 * 120 / 100 - 10);
    m.ElementNumber = 2;
    m.ElementValues[3] = 10;
    EXPECT_EQ(Physical(10, 0, nullptr, nullptr, &m, 28), 40 * 120 / 100 - 10);
    // An inverted damage range deals nothing and is reported.
    m.DamageMin = 31;
    EXPECT_EQ(Physical(10, 0, nullptr, nullptr, &m, 0), 0);
    EXPECT_TRUE(Logged("Monster Class [30] Damage is 0, check files configuration"));
}

namespace
{
class MagicDamageTest : public AttackDamageTest
{
protected:
    void SetUp() override
    {
        AttackDamageTest::SetUp();
        OBJECT_DATA& a = O(kAttacker);
        a.Class = 0;
        a.MagicDamageMin = a.MagicDamageMax = 30;
        skill_.m_DamageMin = skill_.m_DamageMax = 20;
        skill_.m_Skill = 9;
    }
    int Magic(int defense, int duel = 0, int* kindOut = nullptr)
    {
        int kind = 0;
        const int damage = gObjAttack.CalcMagicDamage(&O(kAttacker), &O(kTarget), defense, &skill_, kind, duel);
        if (kindOut != nullptr)
            *kindOut = kind;
        return damage;
    }
};
} // namespace

TEST_F(MagicDamageTest, TheChargeTableOfTheChargedSkills)
{
    const int bonus[] = {0, 20, 50, 99, 160, 225, 325, 425, 550, 700, 880, 1090, 1320};
    OBJECT_DATA& a = O(kAttacker);
    a.Strength = 100;
    for (int skill : {40, 392})
    {
        skill_.m_Skill = skill;
        DrainSkillState& stage = skill == 40 ? a.lpUserData->DrainSkillA : a.lpUserData->DrainSkillB;
        for (int s = 0; s <= 14; ++s)
        {
            SCOPED_TRACE(testing::Message() << "skill " << skill << " stage " << s);
            stage.Stage = static_cast<uint8_t>(s);
            // The slot's own damage does not count; half the strength does.
            EXPECT_EQ(Magic(10), 30 + (s <= 12 ? bonus[s] : 0) + 100 / 2 - 10);
        }
        stage.Stage = 0;
    }
}

TEST_F(MagicDamageTest, WorkedCasesOfMagicHits)
{
    OBJECT_DATA& a = O(kAttacker);
    EXPECT_EQ(Magic(10), 30 + 20 - 10);
    EXPECT_EQ(Magic(10, 1), 50 * 60 / 100 - 10);
    // Not lifted: a defence above the damage gives a negative result.
    EXPECT_EQ(Magic(80), 50 - 80);
    a.SpecialPotionFlag = 1;
    EXPECT_EQ(Magic(10), 50 - 10 + 10);
    a.SpecialPotionFlag = 0;

    // The staff raises both ends by half its power plus twice its level.
    Hold(kAttacker, 0, kStaff, 2);
    const int percent = a.pInventory[0].m_MagicPower / 2 + 2 * 2;
    EXPECT_EQ(Magic(10), 50 + 50 * percent / 100 - 10);
    a.pInventory[0].Clear();

    int kind = 0;
    a.CriticalDamageRate = 101;
    a.CriticalDamageAdd = 7;
    EXPECT_EQ(Magic(10, 0, &kind), 50 - 10 + 7);
    EXPECT_EQ(kind, DAMAGE_FLAG_CRITICAL);
    a.ExcellentDamageRate = 101;
    a.ExcellentDamageAdd = 5;
    EXPECT_EQ(Magic(10, 0, &kind), 50 - 10 + 50 * 20 / 100 + 5);
    EXPECT_EQ(kind, DAMAGE_FLAG_EXCELLENT);
    O(kTarget).AttackFigures.ExcellentResistance = 101;
    O(kTarget).AttackFigures.CriticalResistance = 101;
    EXPECT_EQ(Magic(10, 0, &kind), 50 - 10);
}

TEST_F(MagicDamageTest, SummonerCurseAndMagicHits)
{
    OBJECT_DATA& a = O(kAttacker);
    a.Class = 5;
    a.CurseDamageMin = a.CurseDamageMax = 40;
    skill_.m_DamageMin = skill_.m_DamageMax = 10;
    int kind = 0;
    skill_.m_Skill = 221; // a curse
    EXPECT_EQ(gObjAttack.CalcSummonerDamage(&a, &O(kTarget), 10, &skill_, kind, 0), 50 - 10);
    EXPECT_EQ(gObjAttack.CalcSummonerDamage(&a, &O(kTarget), 10, &skill_, kind, 1), 50 * 60 / 100 - 10);
    // The book's curse power raises a curse.
    Hold(kAttacker, 1, kBook);
    const int percent = a.pInventory[1].m_CursePower / 2;
    EXPECT_EQ(gObjAttack.CalcSummonerDamage(&a, &O(kTarget), 10, &skill_, kind, 0), 50 + 50 * percent / 100 - 10);
    skill_.m_Skill = 214; // a magic skill: the book does not count
    EXPECT_EQ(gObjAttack.CalcSummonerDamage(&a, &O(kTarget), 10, &skill_, kind, 0), 30 + 10 - 10);
    EXPECT_EQ(gObjAttack.CalcSummonerDamage(&a, &O(kTarget), 100, &skill_, kind, 0), 40 - 100);
}

// The master values of the magic routines, as the master skill store leaves them: the summoner's magic damage of
// both ends, of the minimum and of the maximum (a magic hit and a curse alike), and the long-range values of a
// summoner and of a wizard, which count only beyond 3 cells.
TEST_F(MagicDamageTest, TheMasterValuesOfTheMagicRoutines)
{
    OBJECT_DATA& a = O(kAttacker);
    OBJECT_DATA& t = O(kTarget);
    a.Class = 5;
    a.CurseDamageMin = a.CurseDamageMax = 40;
    skill_.m_DamageMin = skill_.m_DamageMax = 10;
    const auto summoner = [&](int skill) {
        int kind = 0;
        skill_.m_Skill = skill;
        return gObjAttack.CalcSummonerDamage(&a, &t, 10, &skill_, kind, 0);
    };
    StoreMasterSkillEffect(a, 457, 3.0f, 1);
    StoreMasterSkillEffect(a, 471, 2.0f, 1);
    StoreMasterSkillEffect(a, 473, 2.0f, 1);
    EXPECT_EQ(summoner(214), 30 + 10 + 3 + 2 - 10); // a magic skill
    EXPECT_EQ(summoner(221), 40 + 10 + 3 + 2 - 10); // a curse
    StoreMasterSkillEffect(a, 660, 4.0f, 1);
    EXPECT_EQ(summoner(214), 30 + 10 + 3 + 2 - 10);
    t.X = static_cast<int16_t>(a.X + 4);
    EXPECT_EQ(summoner(214), 30 + 10 + 3 + 2 + 4 - 10);

    a.Class = 0;
    skill_.m_DamageMin = skill_.m_DamageMax = 20;
    skill_.m_Skill = 9;
    StoreMasterSkillEffect(a, 641, 6.0f, 1);
    EXPECT_EQ(Magic(10), 30 + 20 + 6 - 10);
    t.X = a.X;
    EXPECT_EQ(Magic(10), 30 + 20 - 10);
}
