// Skill damage beyond the skill table: the scaling D = (T / K + B) x D / M for a sample of skills, the skills
// with rules of their own, the skill-76 base formula, the summoner's control skills, the life drain and the stun
// roll of the mastery skills.
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/attack_hit.h"
#include "world/combat/damage_flags.h"
#include "world/combat/hit_terms.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/skills/magic_damage.h"
#include "world/skills/master_skill_tree.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SkillDamageTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        strength_ = dexterity_ = vitality_ = energy_ = 0;
        O(kAttacker).lpUserData->Resets = 0;
    }
    // A hit of the skill slot on a target with the stat totals of the test.
    AttackHit MakeHit(int attacker, int target, int skill, int damage)
    {
        slot_.m_Skill = skill;
        AttackHit hit;
        hit.attacker = &O(attacker);
        hit.target = &O(target);
        hit.firstTarget = hit.target;
        hit.skill = &slot_;
        hit.skillNumber = skill;
        hit.damage = damage;
        hit.strength = strength_;
        hit.dexterity = dexterity_;
        hit.vitality = vitality_;
        hit.energy = energy_;
        return hit;
    }
    // The hit of a skill on a target after the scaling, with the end result when the skill ended the attack.
    AttackHit Run(int skill, int target, int damage)
    {
        slot_ = CMagicInf();
        AttackHit hit = MakeHit(kAttacker, target, skill, damage);
        result_ = -1;
        goesOn_ = gObjAttack.ApplySkillDamage(hit, result_);
        return hit;
    }

    CMagicInf slot_;
    int strength_ = 0;
    int dexterity_ = 0;
    int vitality_ = 0;
    int energy_ = 0;
    int result_ = -1;
    bool goesOn_ = true;
};

struct ScalingCase
{
    const char* name;
    int skill;
    std::function<void(SkillDamageTest&)> set;
    int damage; // what becomes of a hit of 500
};
} // namespace

TEST_F(SkillDamageTest, ScalingBySkill)
{
    const std::vector<ScalingCase> cases = {
        {"falling slash by strength", 19,
         [](SkillDamageTest& t) {
             t.strength_ = 1000;
             gConfigArdo.KnightSkill.FallingSlash = 10;
             gConfigArdo.KnightSkill.FallingSlashMult = 100;
         },
         750},
        {"strike of destruction on a base of 200", 232,
         [](SkillDamageTest& t) {
             t.strength_ = 1000;
             gConfigArdo.KnightSkill.StrikeofDestruction = 10;
             gConfigArdo.KnightSkill.StrikeofDestructionMult = 100;
         },
         1500},
        {"a master skill of the row scales like its base", 340,
         [](SkillDamageTest& t) {
             t.strength_ = 1000;
             gConfigArdo.KnightSkill.StrikeofDestruction = 10;
             gConfigArdo.KnightSkill.StrikeofDestructionMult = 100;
         },
         1500},
        {"the wizard's fire ball by energy", 4,
         [](SkillDamageTest& t) {
             t.energy_ = 300;
             t.strength_ = 5000;
             gConfigArdo.WizardSkill.FireBall = 3;
             gConfigArdo.WizardSkill.FireBallMult = 200;
         },
         375},
        {"the elf's multi shot by dexterity", 235,
         [](SkillDamageTest& t) {
             t.dexterity_ = 400;
             gConfigArdo.ElfSkill.MultiShot = 8;
             gConfigArdo.ElfSkill.MultiShotMult = 100;
         },
         500},
        {"the rage fighter's chain drive by vitality", 262,
         [](SkillDamageTest& t) {
             t.vitality_ = 700;
             t.dexterity_ = 9000;
             gConfigArdo.RageFighterSkill.ChainDrive = 7;
             gConfigArdo.RageFighterSkill.ChainDriveMult = 300;
         },
         250},
        {"the phoenix shot on a base of 200", 270,
         [](SkillDamageTest& t) {
             t.dexterity_ = 0;
             gConfigArdo.RageFighterSkill.PhoenixShot = 1;
             gConfigArdo.RageFighterSkill.PhoenixShotMult = 100;
         },
         1000},
        {"the twisting slash of a gladiator takes the gladiator's keys", 41,
         [](SkillDamageTest& t) {
             t.O(kAttacker).Class = 3;
             t.strength_ = 1000;
             gConfigArdo.KnightSkill.TwistingSlash = 1;
             gConfigArdo.MagicGladiatorSkill.TwistingSlash = 20;
             gConfigArdo.MagicGladiatorSkill.TwistingSlashMult = 50;
         },
         1000},
        {"the twisting slash of an elf is not scaled", 41, [](SkillDamageTest& t) { t.O(kAttacker).Class = 2; }, 500},
        {"a skill outside the table keeps its damage", 300, [](SkillDamageTest& t) { t.strength_ = 1000; }, 500},
        {"divisors of 0 count as 1", 19,
         [](SkillDamageTest& t) {
             t.strength_ = 10;
             gConfigArdo.KnightSkill.FallingSlash = 0;
             gConfigArdo.KnightSkill.FallingSlashMult = 0;
         },
         30000},
        {"book pollution by energy", 225,
         [](SkillDamageTest& t) {
             t.energy_ = 200;
             gConfigArdo.SummonerSkill.BookPollution = 10;
             gConfigArdo.SummonerSkill.BookPollutionMult = 100;
         },
         350},
        {"a skill that doubles", 250, [](SkillDamageTest&) {}, 1000},
        {"a skill of 2.2", 251, [](SkillDamageTest&) {}, 1100},
        {"a skill of 2.3", 252, [](SkillDamageTest&) {}, 1150},
        {"a skill of 2.5", 253, [](SkillDamageTest&) {}, 1250},
        {"the plasma storm of a lord by his base stats", 76,
         [](SkillDamageTest& t) {
             OBJECT_DATA& a = t.O(kAttacker);
             a.Class = 4;
             a.Strength = 100;
             a.Dexterity = 200;
             a.Vitality = 300;
             a.Energy = 400;
             a.Leadership = 500;
             a.AddStrength = 10000; // totals play no part
             DarkLordSkillSettings& k = gConfigArdo.DarkLordSkill;
             k.PlasmaStormDamageConstA = 10;
             k.PlasmaStormDamageConstB = 20;
             k.PlasmaStormDamageConstC = 30;
             k.PlasmaStormDamageConstD = 40;
             k.PlasmaStormDamageConstE = 50;
         },
         10 + 10 + 10 + 10 + 10},
        {"the plasma storm of an unknown class keeps the damage", 76,
         [](SkillDamageTest& t) { t.O(kAttacker).Class = 9; },
         500},
    };
    for (const ScalingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        const AttackHit hit = Run(c.skill, kMonster, 500);
        EXPECT_TRUE(goesOn_);
        EXPECT_EQ(hit.damage, c.damage);
    }
}

TEST_F(SkillDamageTest, TheChainLightningClearsTheCombo)
{
    AttackHit hit = MakeHit(kAttacker, kMonster, 215, 100);
    hit.comboAttack = 1;
    int result = 0;
    EXPECT_TRUE(gObjAttack.ApplySkillDamage(hit, result));
    EXPECT_EQ(hit.comboAttack, 0);
}

TEST_F(SkillDamageTest, TheChaoticDiseierOfItsMonsterStrikesFor1000)
{
    // A monster of class 561 attacks with skill 238.
    OBJECT_DATA& m = O(kOtherMonster);
    m.Class = 561;
    AttackHit hit = MakeHit(kOtherMonster, kTarget, 238, 40);
    int result = 0;
    EXPECT_TRUE(gObjAttack.ApplySkillDamage(hit, result));
    EXPECT_EQ(hit.damage, 1000);
    EXPECT_EQ(O(kTarget).ExtraActionDelay, 800);
    EXPECT_EQ(O(kTarget).LastAttacker, &m);

    // With its stun switched off the skill is only scaled.
    gConfigArdo.StunChaoticDieser = 1;
    hit.damage = 40;
    EXPECT_TRUE(gObjAttack.ApplySkillDamage(hit, result));
    EXPECT_NE(hit.damage, 1000);
}

TEST_F(SkillDamageTest, TheSkill76BaseFormulaByClass)
{
    struct Case
    {
        const char* name;
        int cls;
        int expected; // the stat sum with the skill's range 40-40 and defence 15
    };
    // Base stats 300 strength, 500 dexterity, 700 vitality, 900 energy, 1200 leadership.
    const std::vector<Case> cases = {
        {"knights", 1, 300 / 3 + 500 / 5 + 700 / 5 + 900 / 7 + 40 - 15},
        {"elves", 2, 500 / 3 + 300 / 5 + 900 / 5 + 700 / 7 + 40 - 15},
        {"wizards", 0, 900 / 3 + 300 / 5 + 500 / 5 + 700 / 7 + 40 - 15},
        {"lords", 4, 1200 / 3 + 900 / 3 + 300 / 5 + 500 / 5 + 700 / 7 + 40 - 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& a = O(kAttacker);
        a.Class = static_cast<uint16_t>(c.cls);
        a.Strength = 300;
        a.Dexterity = 500;
        a.Vitality = 700;
        a.Energy = 900;
        a.Leadership = 1200;
        a.CriticalDamageRate = a.ExcellentDamageRate = 0;
        slot_.m_DamageMin = slot_.m_DamageMax = 40;
        AttackHit hit = MakeHit(kAttacker, kMonster, 76, 0);
        hit.defense = 15;
        EXPECT_EQ(gObjAttack.CalcSkill76Damage(hit), c.expected);
        EXPECT_EQ(hit.flags, 0);
    }
}

TEST_F(SkillDamageTest, TheSkill76CriticalAndExcellentHits)
{
    OBJECT_DATA& a = O(kAttacker);
    a.Class = 1;
    a.Strength = 300; // 100 of the stat sum
    a.Dexterity = a.Vitality = a.Energy = 0;
    a.CriticalDamageAdd = 7;
    slot_.m_DamageMin = 10;
    slot_.m_DamageMax = 50;
    AttackHit hit = MakeHit(kAttacker, kMonster, 76, 0);
    hit.defense = 20;
    a.CriticalDamageRate = 200; // always above a roll of 1-100
    EXPECT_EQ(gObjAttack.CalcSkill76Damage(hit), 50 + 100 + 7 - 20);
    EXPECT_EQ(hit.flags, DAMAGE_FLAG_CRITICAL);
    a.ExcellentDamageRate = 200; // rolled second, it wins
    hit.flags = 0;
    EXPECT_EQ(gObjAttack.CalcSkill76Damage(hit), 150 + 150 * 20 / 100 - 20);
    EXPECT_EQ(hit.flags, DAMAGE_FLAG_EXCELLENT);
}

TEST_F(SkillDamageTest, SleepEndsTheAttack)
{
    OBJECT_DATA& a = O(kAttacker);
    a.Class = 5;
    a.Energy = 4000; // a chance above every roll
    SummonerSkillSettings& s = gConfigArdo.SummonerSkill;
    s.EffectTime1_PvM = 5;
    s.EffectTime2_PvM = 100;
    s.EffectTime3_PvM = 20;
    s.EffectTime1_PvP = 4;
    s.EffectTime2_PvP = 250;
    s.EffectTime3_PvP = 10;
    struct Case
    {
        const char* name;
        std::function<int(SkillDamageTest&)> target;
        int result;
        bool zeroAnswer;
    };
    const std::vector<Case> cases = {
        {"a monster falls asleep", [](SkillDamageTest&) { return kMonster; }, 1, false},
        {"a player falls asleep", [](SkillDamageTest&) { return kTarget; }, 1, false},
        {"an NPC never sleeps", [](SkillDamageTest& t) {
             t.O(kOtherMonster).Type = OBJ_NPC;
             return kOtherMonster;
         },
         0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        const int target = c.target(*this);
        const double life = O(target).Life;
        Run(219, target, 777);
        EXPECT_FALSE(goesOn_);
        EXPECT_EQ(result_, c.result);
        EXPECT_DOUBLE_EQ(O(target).Life, life);
        Bytes zero(20, 0);
        zero[0] = 0xC1;
        zero[1] = 0x14;
        zero[2] = 0xDF;
        zero[4] = static_cast<uint8_t>(target);
        const std::vector<Bytes> frames = Damage(kAttacker);
        EXPECT_EQ(frames.size(), c.zeroAnswer ? 1u : 0u);
        if (c.zeroAnswer && !frames.empty())
        {
            EXPECT_EQ(frames[0], zero);
        }
    }
}

TEST_F(SkillDamageTest, AWeaknessWithoutItsFormulaFailsWithTheZeroAnswer)
{
    // The skill script state holds no weakness formula here: chance and duration stay 0.
    O(kAttacker).Class = 5;
    Run(221, kMonster, 500);
    EXPECT_FALSE(goesOn_);
    EXPECT_EQ(result_, 0);
    ASSERT_EQ(Damage(kAttacker).size(), 1u);
    EXPECT_EQ(DamageOf(Damage(kAttacker)[0]), 0);
}

TEST_F(SkillDamageTest, TheLifeDrainHealsTheSummoner)
{
    OBJECT_DATA& a = O(kAttacker);
    a.Class = 5;
    a.Life = 100;
    a.MaxLife = 1000;
    energy_ = 300;
    gConfigArdo.SummonerSkill.DrainLife = 10;
    gConfigArdo.SummonerSkill.DrainLifeMult = 100;
    // A monster of level 40: 40 / 2.5 + 300 / 15 = 36.
    AttackHit hit = Run(214, kMonster, 500);
    EXPECT_TRUE(goesOn_);
    EXPECT_EQ(hit.damage, 500);
    EXPECT_DOUBLE_EQ(a.Life, 136.0);
    // A player: 500 x 10 / 100 + 300 / 23 = 63, never above the maximum.
    Run(214, kTarget, 500);
    EXPECT_DOUBLE_EQ(a.Life, 199.0);
    a.Life = 990;
    Run(214, kTarget, 500);
    EXPECT_DOUBLE_EQ(a.Life, 1000.0);
}

namespace
{
// The stun roll of the mastery skills: a skill table and a buff table of the test's own, one master value row per
// stun skill, all put back afterwards.
class StunRollTest : public SkillDamageTest
{
public:
    void SetUp() override
    {
        SkillDamageTest::SetUp();
        magic_ = std::make_unique<CMagicDamage>(gMagicDamage);
        buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        gMagicDamage = CMagicDamage{};
        gBuffScriptLoader = CBuffScriptLoader{};
        gMagicDamage.LoadSkillTable(dir_.Write("SkillList.xml", R"(<SkillList>
  <Skill Index="390" Name="Star strengthener" Damage="390" UseType="4" Brand="2"/>
  <Skill Index="394" Name="Star mastery" Damage="394" UseType="4" Brand="390"/>
  <Skill Index="431" Name="Shot mastery" Damage="431" UseType="4"/>
  <Skill Index="514" Name="Burst mastery" Damage="514" UseType="4"/>
  <Skill Index="516" Name="Quake mastery" Damage="516" UseType="4"/>
  <Skill Index="566" Name="Slash mastery" Damage="566" UseType="4"/>
</SkillList>)"));
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", R"(<BuffEffectManager><General>
  <Buff Index="61" EffectType="61" Name="Stun"/>
  <Buff Index="134" EffectType="134" Name="Stun proof"/>
  <Buff Index="165" EffectType="165" Name="Stun proof two"/>
</General></BuffEffectManager>)"));
        gMasterLevelSkillTreeSystem.ResetForTest(20);
        for (int id : {390, 394, 431, 514, 516, 566})
            Value(id, 0.0f);
    }
    void TearDown() override
    {
        gMasterLevelSkillTreeSystem.ResetForTest(0);
        gMagicDamage = *magic_;
        gBuffScriptLoader = *buffs_;
        SkillDamageTest::TearDown();
    }
    // The row's value at level 20, the level the tests hold their skills at.
    static void Value(int id, float value)
    {
        std::vector<float> values(20, 0.0f);
        values[19] = value;
        gMasterLevelSkillTreeSystem.SetValueRowForTest(id, 0, values);
    }
    // A hit of the skill at level 20; the stun the target holds afterwards, in seconds (0 none).
    int StunSeconds(int skill, int target)
    {
        slot_ = CMagicInf();
        slot_.m_Level = 20;
        AttackHit hit = MakeHit(kAttacker, target, skill, 500);
        result_ = -1;
        EXPECT_TRUE(gObjAttack.ApplySkillDamage(hit, result_));
        for (const BuffSlot& s : O(target).Buffs)
            if (s.BuffIndex == attack::kStunBuff)
                return s.Duration;
        return 0;
    }

    std::unique_ptr<CMagicDamage> magic_;
    std::unique_ptr<CBuffScriptLoader> buffs_;
};

struct StunCase
{
    const char* name;
    int skill;
    float value;
    std::function<void(StunRollTest&)> set;
    bool monster;
    int seconds; // the stun on the target, 0 none
};
} // namespace

TEST_F(StunRollTest, AMasteryStunsByItsValueLessTheResistance)
{
    const std::vector<StunCase> cases = {
        {"a value of 100 always stuns a player, for 2 s", 394, 100.0f, [](StunRollTest&) {}, false, 2},
        {"a monster's resistance counts 0", 394, 100.0f,
         [](StunRollTest& t) { t.O(kMonster).StatStunResistance = 100; }, true, 2},
        {"the strengthener of the same row has no stun", 390, 1000.0f, [](StunRollTest&) {}, false, 0},
        {"no value, no stun", 394, 0.0f, [](StunRollTest&) {}, false, 0},
        {"a player's resistance takes its points off the chance", 394, 100.0f,
         [](StunRollTest& t) { t.O(kTarget).StatStunResistance = 100; }, false, 0},
        {"the switch of the meteorite mastery stops it", 394, 100.0f,
         [](StunRollTest&) { gConfigArdo.StunMeteorMastery = 1; }, false, 0},
        {"a stun-proof target is never stunned", 394, 100.0f,
         [](StunRollTest& t) { gObjAddBuffEffect(&t.O(kTarget), 134, 0, 0, 0, 0, 60, 0, -1); }, false, 0},
        {"nor one under the second stun-proof buff", 394, 100.0f,
         [](StunRollTest& t) { gObjAddBuffEffect(&t.O(kTarget), 165, 0, 0, 0, 0, 60, 0, -1); }, false, 0},
        {"a strong mind of 100 shakes it off", 394, 100.0f,
         [](StunRollTest& t) { t.O(kTarget).MasterEffects.StrongMindRate = 100; }, false, 0},
        {"the multi-shot mastery", 431, 100.0f, [](StunRollTest&) {}, false, 2},
        {"its switch", 431, 100.0f, [](StunRollTest&) { gConfigArdo.StunMultiShotMastery = 1; }, false, 0},
        {"the fire-burst mastery", 514, 100.0f, [](StunRollTest&) {}, false, 2},
        {"its switch", 514, 100.0f, [](StunRollTest&) { gConfigArdo.StunFireBurstMastery = 1; }, false, 0},
        {"the dark-horse mastery", 516, 100.0f, [](StunRollTest&) {}, false, 2},
        {"its switch", 516, 100.0f, [](StunRollTest&) { gConfigArdo.StunDarkHorse = 1; }, false, 0},
        {"the dragon-slash mastery", 566, 100.0f, [](StunRollTest&) {}, false, 2},
        {"its switch", 566, 100.0f, [](StunRollTest&) { gConfigArdo.StunDragonSlayerMastery = 1; }, false, 0},
    };
    for (const StunCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (int id : {394, 431, 514, 516, 566})
            Value(id, c.value);
        Value(390, c.value);
        c.set(*this);
        EXPECT_EQ(StunSeconds(c.skill, c.monster ? kMonster : kTarget), c.seconds);
    }
}
