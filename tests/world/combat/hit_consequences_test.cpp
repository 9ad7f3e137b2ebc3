// What a dealt hit does afterwards: the zero-damage answer, returned damage, the shield bookkeeping between
// players, the combo bonus, doubled and tripled hits, strike marks, the target's blocks and the knock-back stamp.
#include "platform/ticks.h"
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/attack_hit.h"
#include "world/combat/damage_flags.h"
#include "world/data/object_table.h"
#include "world/skills/master_skill_effects.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
class ConsequencesTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        sent_.clear();
    }
    AttackHit Hit(int target, int damage)
    {
        AttackHit hit;
        hit.attacker = &O(kAttacker);
        hit.target = &O(target);
        hit.firstTarget = hit.target;
        hit.damage = damage;
        hit.strength = hit.dexterity = hit.energy = 100;
        hit.isFollowUpHit = 1; // no elemental part
        return hit;
    }
    int Run(AttackHit& hit) { return gObjAttack.ApplyHitConsequences(hit); }
    // The immediate messages queued on an object with their parameters.
    std::vector<std::pair<int, int>> Queued(int index) const
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
        {
            const OBJECT_MESSAGE& m = gObjMessages[index][i];
            if (m.Code != -1)
                out.emplace_back(m.Code, m.SubCode);
        }
        return out;
    }
    void ClearQueue(int index)
    {
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            gObjMessages[index][i] = OBJECT_MESSAGE{};
    }
    // The damage frame the attacker got last.
    Bytes LastDamage() const
    {
        const std::vector<Bytes> frames = Damage(kAttacker);
        return frames.empty() ? Bytes{} : frames.back();
    }
};
} // namespace

TEST_F(ConsequencesTest, AHitOfNothingIsAnsweredOnceAndTheMonsterLearnsOfIt)
{
    ClearQueue(kMonster);
    AttackHit hit = Hit(kMonster, 0);
    EXPECT_EQ(Run(hit), 1);
    ASSERT_EQ(Damage(kAttacker).size(), 1u);
    EXPECT_EQ(DamageOf(Damage(kAttacker)[0]), 0);
    EXPECT_EQ(Queued(kMonster), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(O(kMonster).LastAttacker, &O(kAttacker));
}

TEST_F(ConsequencesTest, TheReturnedShareIsCappedAtItsSetting)
{
    ClearQueue(kTarget);
    O(kTarget).DamageReflect = 80;
    AttackHit hit = Hit(kTarget, 1000);
    EXPECT_EQ(Run(hit), 1);
    EXPECT_EQ(Queued(kTarget), (std::vector<std::pair<int, int>>{{10, 500}}));
}

TEST_F(ConsequencesTest, AFullReturnEndsTheAttack)
{
    ClearQueue(kTarget);
    StoreMasterSkillEffect(O(kTarget), 316, 100.0f, 1); // the full-return master skill
    AttackHit hit = Hit(kTarget, 300);
    EXPECT_EQ(Run(hit), 1);
    EXPECT_EQ(Queued(kTarget), (std::vector<std::pair<int, int>>{{12, 300}}));
    EXPECT_TRUE(Damage(kAttacker).empty());
}

TEST_F(ConsequencesTest, TheLifeDamageBetweenPlayersLeavesOutTheShieldPart)
{
    gConfigArdo.ShieldSystemOn = 1;
    AttackHit hit = Hit(kTarget, 1000);
    hit.shieldDamage = 400;
    EXPECT_EQ(Run(hit), 1);
    const Bytes f = LastDamage();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(DamageOf(f), 600);
    EXPECT_EQ(GetBE16(f.data() + 9), 400);
}

TEST_F(ConsequencesTest, HitsThatGrow)
{
    struct Case
    {
        const char* name;
        std::function<void(ConsequencesTest&, AttackHit&)> set;
        int reported;
        int flags;
        double lifeLost; // besides the hit of 1000 already dealt
    };
    const std::vector<Case> cases = {
        {"the combo bonus", [](ConsequencesTest&, AttackHit& h) { h.comboAttack = 1; }, 1150, DAMAGE_FLAG_COMBO, 150},
        {"a doubled hit", [](ConsequencesTest& t, AttackHit&) { t.O(kAttacker).SocketSetSum44 = 100; }, 2000,
         DAMAGE_FLAG_DOUBLED, 1000},
        {"a doubled hit is never tripled",
         [](ConsequencesTest& t, AttackHit&) {
             t.O(kAttacker).SocketSetSum44 = 100;
             StoreMasterSkillEffect(t.O(kAttacker), 373, 100.0f, 1);
         },
         2000, DAMAGE_FLAG_DOUBLED, 1000},
        {"a tripled hit",
         [](ConsequencesTest& t, AttackHit&) { StoreMasterSkillEffect(t.O(kAttacker), 373, 100.0f, 1); },
         3000, DAMAGE_FLAG_TRIPLED, 2000},
        {"a hit that ignored the defence is not tripled",
         [](ConsequencesTest& t, AttackHit& h) {
             StoreMasterSkillEffect(t.O(kAttacker), 373, 100.0f, 1);
             h.flags = DAMAGE_FLAG_IGNORE_DEFENSE;
         },
         1000, DAMAGE_FLAG_IGNORE_DEFENSE, 0},
        {"the second strike of skill 723", [](ConsequencesTest&, AttackHit& h) {
             h.skillNumber = 723;
             h.hitCount = 2;
         },
         1000, DAMAGE_FLAG_STRIKE_EVEN, 0},
        {"the first strike of skill 725", [](ConsequencesTest&, AttackHit& h) {
             h.skillNumber = 725;
             h.hitCount = 1;
         },
         1000, DAMAGE_FLAG_STRIKE_EVEN, 0},
        {"another strike of skill 724", [](ConsequencesTest&, AttackHit& h) {
             h.skillNumber = 724;
             h.hitCount = 1;
         },
         1000, DAMAGE_FLAG_STRIKE_ODD, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        O(kMonster).Life = 100000;
        AttackHit hit = Hit(kMonster, 1000);
        c.set(*this, hit);
        EXPECT_EQ(Run(hit), 1);
        const Bytes f = LastDamage();
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(DamageOf(f), c.reported);
        EXPECT_EQ(KindOf(f), c.flags);
        EXPECT_DOUBLE_EQ(O(kMonster).Life, 100000.0 - c.lifeLost);
    }
}

TEST_F(ConsequencesTest, TheTargetsBlocksEndTheAttack)
{
    struct Case
    {
        const char* name;
        std::function<void(ConsequencesTest&)> set;
        int damage;
        int code; // 0: not blocked
        int reported = 0;
    };
    const std::vector<Case> cases = {
        {"a shield block", [](ConsequencesTest& t) {
             t.Hold(kTarget, 1, combattest::kShield);
             t.O(kTarget).MasterEffects.Effect625 = 100;
         },
         1000, DAMAGE_FLAG_SHIELD_BLOCK},
        {"a weapon parry of a normal hit", [](ConsequencesTest& t) {
             t.Hold(kTarget, 0, combattest::kSword);
             t.O(kTarget).MasterEffects.Effect624 = 100;
         },
         1000, DAMAGE_FLAG_WEAPON_PARRY},
        {"a shield that absorbs the whole hit", [](ConsequencesTest& t) {
             t.Hold(kTarget, 1, combattest::kShield, 13);
             t.O(kTarget).MasterEffects.Effect623 = 100;
         },
         100, DAMAGE_FLAG_SHIELD_ABSORBED},
        {"a shield that absorbs part of it lets the rest through", [](ConsequencesTest& t) {
             t.Hold(kTarget, 1, combattest::kShield, 13);
             t.O(kTarget).MasterEffects.Effect623 = 100;
         },
         1000, 0, 1000 - 130},
        {"a block without a shield", [](ConsequencesTest& t) { t.O(kTarget).MasterEffects.Effect625 = 100; }, 1000, 0,
         1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        AttackHit hit = Hit(kTarget, c.damage);
        const int result = Run(hit);
        const Bytes f = LastDamage();
        ASSERT_FALSE(f.empty());
        if (c.code != 0)
        {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(DamageOf(f), 0);
            EXPECT_EQ(KindOf(f), c.code);
        }
        else
        {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(DamageOf(f), c.reported);
        }
    }
}

TEST_F(ConsequencesTest, TheKnockBackStampFollowsTheDisableSwitch)
{
    gConfigArdo.EnableAntiRefCheckTime = 1;
    for (int disabled : {0, 1})
    {
        SCOPED_TRACE(disabled);
        gConfigread.DisableMSBEffect_Character = static_cast<uint8_t>(disabled);
        O(kTarget).lpUserData->KnockBackTick = 0;
        bool stamped = false;
        for (int i = 0; i < 60 && !stamped; ++i)
        {
            AttackHit hit = Hit(kTarget, 100);
            Run(hit);
            stamped = O(kTarget).lpUserData->KnockBackTick != 0;
        }
        EXPECT_EQ(stamped, disabled == 0);
    }
}

TEST_F(ConsequencesTest, FrightenedMonstersFlee)
{
    ClearQueue(kMonster);
    O(kMonster).Class = 132;
    AttackHit hit = Hit(kMonster, 1);
    Run(hit);
    const std::vector<std::pair<int, int>> queued = Queued(kMonster);
    EXPECT_NE(std::find(queued.begin(), queued.end(), std::make_pair(4, 0)), queued.end());
}
