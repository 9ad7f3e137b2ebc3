// The modifier chain of a computed hit: each step's effect on one fixed damage of 1000, and where the damage
// then goes (shield and life).
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/attack_hit.h"
#include "world/events/siege/castle_siege.h"
#include "world/combat/set_item_options.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_effects.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kBase = 1000;

class DamageChainTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        siege_ = {g_CastleSiege.State, g_CastleSiege.FriendlyFire, g_CastleSiege.SameSideDamageRate,
                  g_CastleSiege.OtherSideDamageRate};
        gConfigread.AngelReduceDamagePercent = 20;
        gConfigread.GuardianAngelReduceDamagePercent = 30;
        gConfigread.RedFenrirAttackRise = 33;
        gConfigread.RedFenrirDefRise = 10;
        O(kTarget).Shield = 0;
        skill_ = -1;
        slot_ = CMagicInf();
        lowRate_ = 0;
        followUp_ = 0;
    }
    void TearDown() override
    {
        g_CastleSiege.State = siege_[0];
        g_CastleSiege.FriendlyFire = siege_[1];
        g_CastleSiege.SameSideDamageRate = siege_[2];
        g_CastleSiege.OtherSideDamageRate = siege_[3];
        AttackFixture::TearDown();
    }

    // Runs the chain on a hit of the attacker; the hit as the chain left it.
    AttackHit Run(int target, int damage)
    {
        AttackHit hit;
        hit.attacker = &O(kAttacker);
        hit.target = &O(target);
        hit.firstTarget = hit.target;
        hit.skill = skill_ >= 0 ? &slot_ : nullptr;
        hit.skillNumber = skill_ >= 0 ? skill_ : 0;
        hit.damage = damage;
        hit.lowRate = lowRate_;
        hit.isFollowUpHit = followUp_;
        hit.strength = hit.dexterity = hit.vitality = hit.energy = 100;
        result_ = -1;
        goesOn_ = gObjAttack.ApplyDamageModifiers(hit, result_);
        return hit;
    }
    // A ridden mount at the pet position.
    CItem& Ride(int index, int code)
    {
        CItem& mount = Hold(index, 8, code);
        mount.m_PetInUse = 1;
        mount.m_Durability = 255.0f; // a hit of 1000 wears it without breaking it
        O(index).RidePetSlot = 8;
        O(index).RidePetBuffCode = static_cast<int16_t>(code);
        return mount;
    }
    void UseSkill(int skill)
    {
        skill_ = skill;
        slot_.m_Skill = skill;
    }

    int skill_ = -1;
    CMagicInf slot_;
    int lowRate_ = 0;
    uint8_t followUp_ = 0;
    int result_ = -1;
    bool goesOn_ = true;
    std::array<int32_t, 4> siege_{};
};

struct ChainCase
{
    const char* name;
    int target;
    std::function<void(DamageChainTest&)> set;
    int damage; // what the chain makes of the hit of 1000
    std::function<void(DamageChainTest&)> check = nullptr;
    int base = kBase;
};

void Siege(int otherSide)
{
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    g_CastleSiege.State = 7;
    g_CastleSiege.FriendlyFire = 0;
    g_CastleSiege.OtherSideDamageRate = otherSide;
}
} // namespace

TEST_F(DamageChainTest, EachStepOnAFixedHit)
{
    constexpr int M = kMonster;
    constexpr int U = kTarget;
    const std::vector<ChainCase> cases = {
        {"an untouched hit on a monster", M, [](DamageChainTest&) {}, 1000},
        {"an untouched hit on a player", U, [](DamageChainTest&) {}, 1000},
        {"the low-rate flag keeps 30 %", M, [](DamageChainTest& t) { t.lowRate_ = 1; }, 300},
        {"the target's damage decrease", M, [](DamageChainTest& t) { t.O(M).DamageDecrease = 25; }, 750},
        {"a decrease above the cap is cut to it and the minimum damage follows", M,
         [](DamageChainTest& t) { t.O(M).DamageDecrease = 120; }, 5,
         [](DamageChainTest& t) { EXPECT_EQ(t.O(M).DamageDecrease, 100); }},
        {"the flat absorb", M, [](DamageChainTest& t) { t.O(M).DamageDecreaseSkill = 40; }, 960},
        {"a master's minimum damage", M,
         [](DamageChainTest& t) {
             t.O(kAttacker).Level = 400;
             t.O(kAttacker).mLevel = 200;
         },
         60, nullptr, 10},
        {"a negative hit is lifted to at least 1", M, [](DamageChainTest& t) { t.O(kAttacker).Level = 5; }, 1, nullptr,
         -5},
        {"a target in its defence skill takes half", M, [](DamageChainTest&) { Dispatch(M, 18); }, 500},
        {"the attacking pet costs 3 life", M, [](DamageChainTest& t) { t.Hold(kAttacker, 8, 6657); }, 1000,
         [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(kAttacker).Life, 997.0); }},
        {"the dragon slash with the attacking pet costs 100 life", M,
         [](DamageChainTest& t) {
             t.Hold(kAttacker, 8, 6657);
             t.O(kAttacker).Class = 6;
             t.UseSkill(265);
             gConfigArdo.RageFighterSkill.DragonSlash = 100; // (100 / 100 + 50) x D / 51 keeps D
             gConfigArdo.RageFighterSkill.DragonSlashMult = 51;
         },
         1000, [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(kAttacker).Life, 900.0); }},
        {"the absorbing pet keeps its percent", U, [](DamageChainTest& t) { t.Hold(U, 8, 6656); }, 200},
        // The hit wears the guardian first (2 points of a 1000 hit), so it needs more than 1 to stay live.
        {"the guardian pet keeps its percent", U, [](DamageChainTest& t) { t.Hold(U, 8, 6721).m_Durability = 255; },
         300},
        {"a ring of 30", M, [](DamageChainTest& t) { t.Hold(kAttacker, 10, 6732); }, 1030},
        {"a ring of 40", M, [](DamageChainTest& t) { t.Hold(kAttacker, 11, 6819); }, 1040},
        {"two rings add each", M,
         [](DamageChainTest& t) {
             t.Hold(kAttacker, 10, 6734);
             t.Hold(kAttacker, 11, 6819);
         },
         1070},
        {"a worn-out ring adds nothing", M, [](DamageChainTest& t) { t.Hold(kAttacker, 10, 6732).m_Durability = 0; },
         1000},
        {"the attacker's wings 6411 raise by 60 % for 3 life", M,
         [](DamageChainTest& t) { t.Hold(kAttacker, 7, 6411); },
         1600, [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(kAttacker).Life, 997.0); }},
        {"wings whose cost takes the last life raise nothing", M,
         [](DamageChainTest& t) {
             t.Hold(kAttacker, 7, 6411);
             t.O(kAttacker).Life = 2;
         },
         1000, [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(kAttacker).Life, 0.0); }},
        {"the target's wings 6410 at level 15 keep less than nothing", U,
         [](DamageChainTest& t) { t.Hold(U, 7, 6410, 15); }, 0},
        {"the target's wings 6410 at level 0", U, [](DamageChainTest& t) { t.Hold(U, 7, 6410, 0); }, 290},
        {"the target's wings of grade 14", U, [](DamageChainTest& t) { t.Hold(U, 7, 6274); }, 880},
        {"the target's wings 6686 at level 10", U, [](DamageChainTest& t) { t.Hold(U, 7, 6686, 10); }, 800},
        {"the target's wings 6193 at level 5", U, [](DamageChainTest& t) { t.Hold(U, 7, 6193, 5); }, 800},
        {"the target's first wings", U, [](DamageChainTest& t) { t.Hold(U, 7, 6144, 8); }, 720},
        {"the target's other wings", U, [](DamageChainTest& t) { t.Hold(U, 7, 6147, 5); }, 650},
        {"riding the first mount and a normal hit", M, [](DamageChainTest& t) { t.Ride(kAttacker, 6659); }, 1495,
         [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(kAttacker).Life, 999.0); }},
        {"the target rides the first mount for 1 life", U, [](DamageChainTest& t) { t.Ride(U, 6659); }, 900,
         [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(U).Life, 1000.0 - 1 - 900); }},
        {"the target rides the first mount with its attack bonus", U,
         [](DamageChainTest& t) { t.Ride(U, 6659).m_Excellent = 1; }, 800,
         [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(U).Life, 1000.0 - 1 - 800); }},
        {"the target rides the second mount of level 10", U,
         [](DamageChainTest& t) { t.Ride(U, 6660).m_PetLevel = 10; },
         800, [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(U).Life, 1000.0 - 1 - 800); }},
        {"a dead target keeps its life", M, [](DamageChainTest& t) { t.O(M).Live = 0; }, 1000,
         [](DamageChainTest& t) { EXPECT_DOUBLE_EQ(t.O(M).Life, 5000.0); }},
        {"a mana shield cuts by its defence byte and the rate, not by its mana byte", M,
         [](DamageChainTest& t) {
             t.LoadBuffTable({4});
             gObjAddBuffEffect(&t.O(M), 4, 0, 0, 0, 0, 60, 0, -1);
             t.O(M).ManaShieldDefenseRate = 15;
             t.O(M).ManaShieldManaRate = 40;
             gConfigArdo.WizardSkill.ManaShieldRate = 10;
         },
         750},
        {"a master mana shield (buff 140) cuts the same way", M,
         [](DamageChainTest& t) {
             t.LoadBuffTable({140});
             gObjAddBuffEffect(&t.O(M), 140, 0, 0, 0, 0, 60, 0, -1);
             t.O(M).ManaShieldDefenseRate = 30;
             t.O(M).ManaShieldManaRate = 5;
             gConfigArdo.WizardSkill.ManaShieldRate = 10;
         },
         600},
        {"the user's damage addition of set option 168", M,
         [](DamageChainTest& t) { gObjAddSetOption(&t.O(kAttacker), 168, 50); }, 1050},
        {"and the player damage addition of buff effect 101 against players", U,
         [](DamageChainTest& t) {
             t.LoadBuffTable({101});
             gObjAddBuffEffect(&t.O(kAttacker), 101, 101, 20, 0, 0, 60, 0, -1);
             gObjAddSetOption(&t.O(kAttacker), 168, 50);
         },
         1070},
        {"the player damage addition leaves monsters alone", M,
         [](DamageChainTest& t) {
             t.LoadBuffTable({101});
             gObjAddBuffEffect(&t.O(kAttacker), 101, 101, 20, 0, 0, 60, 0, -1);
         },
         1000},
        {"two players in a chaos castle", U,
         [](DamageChainTest& t) { t.O(kAttacker).MapNumber = t.O(U).MapNumber = 18; }, 500},
        {"two players on map 97", U, [](DamageChainTest& t) { t.O(kAttacker).MapNumber = t.O(U).MapNumber = 97; },
         500},
        {"one side of the siege without friendly fire", U,
         [](DamageChainTest& t) {
             Siege(40);
             t.O(kAttacker).MapNumber = t.O(U).MapNumber = 30;
             t.O(kAttacker).CastleSide = t.O(U).CastleSide = 1;
         },
         0},
        {"the two sides of the siege", U,
         [](DamageChainTest& t) {
             Siege(40);
             t.O(kAttacker).MapNumber = t.O(U).MapNumber = 30;
             t.O(kAttacker).CastleSide = 1;
             t.O(U).CastleSide = 2;
         },
         400},
        {"a siege gate takes 5 % and counts the hit", M, [](DamageChainTest& t) { t.O(M).Class = 277; }, 50,
         [](DamageChainTest& t) { EXPECT_EQ(t.O(kAttacker).SiegeHitCounter, 1000); }},
        {"the damage percent bonus", M,
         [](DamageChainTest& t) { t.O(kAttacker).AttackFigures.DamagePercentBonus = 10; }, 1100},
        {"riding the horn mount", M, [](DamageChainTest& t) { t.Ride(kAttacker, 6693); }, 1330},
        {"the target rides the horn mount", U, [](DamageChainTest& t) { t.Ride(U, 6693); }, 900},
        {"duel partners", U,
         [](DamageChainTest& t) {
             t.O(kAttacker).DuelPartner = U;
             t.O(U).DuelPartner = kAttacker;
         },
         600},
        {"the general rate between players", U, [](DamageChainTest&) { gConfigArdo.GeneralDamageRatePvP = 50; }, 500},
        {"the class rate against players", U, [](DamageChainTest&) { gConfigArdo.DamageRatePvP[1] = 80; }, 800},
        {"the rate of the class against the class", U, [](DamageChainTest&) { gConfigArdo.DamageRateTo[1][1] = 70; },
         700},
        {"the general rate against monsters", M, [](DamageChainTest&) { gConfigArdo.GeneralDamageRatePvM = 50; }, 500},
        {"the class rate against monsters", M, [](DamageChainTest&) { gConfigArdo.DamageRatePvM[1] = 80; }, 800},
        {"the player rates leave monsters alone", M, [](DamageChainTest&) { gConfigArdo.GeneralDamageRatePvP = 50; },
         1000},
        {"the five additions against players, each truncated", U,
         [](DamageChainTest& t) {
             // Three of the five weapon masteries, as the master skill store leaves them.
             StoreMasterSkillEffect(t.O(kAttacker), 352, 10.5f, 1);
             StoreMasterSkillEffect(t.O(kAttacker), 439, 2.7f, 1);
             StoreMasterSkillEffect(t.O(kAttacker), 531, -8.0f, 1);
         },
         1012},
        {"a follow-up hit takes none of them", U,
         [](DamageChainTest& t) {
             StoreMasterSkillEffect(t.O(kAttacker), 352, 10.5f, 1);
             t.followUp_ = 1;
         },
         1000},
    };
    for (const ChainCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        const double life = O(c.target).Life;
        const AttackHit hit = Run(c.target, c.base);
        EXPECT_TRUE(goesOn_);
        EXPECT_EQ(hit.damage, c.damage);
        if (c.check)
            c.check(*this);
        else
            EXPECT_DOUBLE_EQ(O(c.target).Life, std::max(life - c.damage, 0.0));
    }
}

TEST_F(DamageChainTest, AHitOnASiegeGateOutsideTheBattleEndsTheAttack)
{
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    g_CastleSiege.State = 1;
    O(kMonster).Class = 283;
    O(kMonster).MapNumber = O(kAttacker).MapNumber = 30;
    Run(kMonster, kBase);
    EXPECT_FALSE(goesOn_);
    EXPECT_EQ(result_, 0);
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0);
}

TEST_F(DamageChainTest, TheShieldTakesItsShareOfAHitBetweenPlayers)
{
    struct Case
    {
        const char* name;
        int shieldOn;
        int shield;
        int life; // life lost
        int shieldPart;
    };
    const std::vector<Case> cases = {
        {"the shield takes 90 %", 1, 2000, 100, 900},
        {"an empty shield takes nothing", 1, 0, 1000, 0},
        {"a short shield takes what it holds", 1, 300, 700, 300},
        {"without the shield system life takes all", 0, 2000, 1000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        gConfigArdo.ShieldSystemOn = c.shieldOn;
        O(kTarget).Shield = c.shield;
        const AttackHit hit = Run(kTarget, kBase);
        EXPECT_EQ(hit.shieldDamage, c.shieldPart);
        EXPECT_EQ(O(kTarget).Shield, c.shield - c.shieldPart);
        EXPECT_DOUBLE_EQ(O(kTarget).Life, 1000.0 - c.life);
    }
}
