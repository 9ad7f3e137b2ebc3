// The companion's own blow: the rules that stop it, its damage with the target's reductions and the later
// factors of a normal hit, and what it does to both sides.
#include "world/economy/pexi_attack.h"
#include "world/economy/pexi_system.h"

#include "tests/world/combat/attack_fixture.h"
#include "tests/world/objects/terrain_fixture.h"
#include "world/events/siege/castle_siege.h"
#include "world/objects/death_penalty.h"
#include "world/social/new_pvp.h"
#include "world/objects/map.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSlot = 0;
constexpr int kOptionValue = 4;
// A level-50 knight with an option value of 4: (0 + 50) x 4 + 10.
constexpr int kBlow = 50 * kOptionValue + 10;
// A monster of defence 5; a player of defence 10 takes half of the blow first.
constexpr int onMonster = kBlow - 5;
constexpr int onPlayer = kBlow / 2 - 10;

class PexiAttackTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        siege_ = {g_CastleSiege.State, g_CastleSiege.FriendlyFire, g_CastleSiege.SameSideDamageRate};
        buffs_ = std::make_unique<CBuffScriptLoader>(gBuffScriptLoader);
        gBuffScriptLoader = CBuffScriptLoader{};
        gBuffScriptLoader.Load(dir_.Write("BuffEffectManager.xml", R"(<BuffEffectManager><General>
  <Buff Index="4" EffectType="4" Name="Mana shield"/>
  <Buff Index="18" EffectType="18" Name="Event"/>
  <Buff Index="61" EffectType="61" Name="Stun"/>
  <Buff Index="98" EffectType="98" Name="Duel"/>
</General></BuffEffectManager>)"));
        O(kAttacker).CompanionOptions[kSlot].Value = kOptionValue;
        O(kTarget).Shield = 0;
        sent_.clear();
    }
    void TearDown() override
    {
        g_CastleSiege.State = siege_[0];
        g_CastleSiege.FriendlyFire = siege_[1];
        g_CastleSiege.SameSideDamageRate = siege_[2];
        gBuffScriptLoader = *buffs_;
        AttackFixture::TearDown();
    }
    bool Strike(int target) { return attack_.PexiAttack(&O(kAttacker), &O(target), kSlot); }
    static void Buff(OBJECT_DATA& o, int buff) { gObjAddBuffEffect(&o, buff, 0, 0, 0, 0, 60, 0, -1); }
    CItem& Ride(int index, int code)
    {
        CItem& mount = Hold(index, 8, code);
        mount.m_PetInUse = 1;
        mount.m_Durability = 255.0f;
        O(index).RidePetSlot = 8;
        O(index).RidePetBuffCode = static_cast<int16_t>(code);
        return mount;
    }

    // A companion in an equipped slot whose option of that type counts with that number.
    void Equip(int index, int slot, int type, int value)
    {
        OBJECT_DATA& o = O(index);
        o.pPexiInventory = o.PexiInventory1;
        o.PexiInventoryLoaded = 1;
        o.pPexiInventory[slot].m_Code = 16 * 512 + 1;
        o.pPexiInventory[slot].m_Durability = 255;
        PEXI_OPTION_STATE& s = o.CompanionOptions[slot];
        s.OptionType = static_cast<uint8_t>(type);
        s.Condition = 1;
        s.Value = s.BoostedValue = value;
    }
    // The combat-option notices (C1 0A 4E 12) the index was sent.
    std::vector<Bytes> Notices(int index) const
    {
        std::vector<Bytes> notices;
        for (const Bytes& f : SentTo(index, 0x4E))
            if (f.size() > 3 && f[3] == 0x12)
                notices.push_back(f);
        return notices;
    }
    // The fixture as it starts, then a case's settings.
    void Afresh(const std::function<void(PexiAttackTest&)>& set)
    {
        TearDown();
        SetUp();
        set(*this);
    }
    void SafeCellUnderTheOwner()
    {
        ASSERT_TRUE(TerrainFile().Set(O(kAttacker).X, O(kAttacker).Y, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0));
    }

    CPexiAttack attack_;
    std::unique_ptr<CBuffScriptLoader> buffs_;
    std::array<int32_t, 3> siege_{};
};

struct Case
{
    const char* name;
    int target;
    std::function<void(PexiAttackTest&)> set;
};

TEST_F(PexiAttackTest, TheRulesThatStopTheBlow)
{
    constexpr int M = kMonster;
    constexpr int U = kTarget;
    const std::vector<Case> cases = {
        {"an administrator attacks", M, [](PexiAttackTest& t) { t.O(kAttacker).Authority = 2; }},
        {"an administrator is the target", U, [](PexiAttackTest& t) { t.O(U).Authority = 2; }},
        {"an event game master in its event buff", U,
         [](PexiAttackTest& t) {
             t.O(U).Authority = 32;
             Buff(t.O(kAttacker), 18);
         }},
        {"another map", M, [](PexiAttackTest& t) { t.O(M).MapNumber = 1; }},
        {"a guardian map whose event keeps the monster", M,
         [](PexiAttackTest& t) { t.O(kAttacker).MapNumber = t.O(M).MapNumber = 70; }},
        {"the siege server's monster 34 in states 3 and 5", M,
         [](PexiAttackTest& t) {
             gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
             g_CastleSiege.State = 5;
             t.O(M).Class = 34;
         }},
        {"a target that is not playing", U, [](PexiAttackTest& t) { t.O(U).Connected = PLAYER_LOGGED; }},
        {"an owner closing", M, [](PexiAttackTest& t) { t.O(kAttacker).CloseCount = 3; }},
        {"the owner's own summon", M, [](PexiAttackTest& t) { t.O(kAttacker).SummonIndex = M; }},
        {"a safe cell with the block on", M,
         [](PexiAttackTest& t) {
             gConfigArdo.EnableAttackBlockInSafeZone = 1;
             t.SafeCellUnderTheOwner();
         }},
        {"a duel in no channel", U, [](PexiAttackTest& t) { t.O(U).DuelPartner = kThird; }},
        {"the duel buff", U, [](PexiAttackTest& t) { Buff(t.O(U), 98); }},
        {"two players of one side in the siege", U,
         [](PexiAttackTest& t) {
             gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
             g_CastleSiege.State = 7;
             t.O(kAttacker).CastleSide = t.O(U).CastleSide = 2;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Afresh(c.set);
        const double life = O(c.target).Life;
        const int count = O(kAttacker).AttackCount;
        EXPECT_FALSE(Strike(c.target));
        EXPECT_DOUBLE_EQ(O(c.target).Life, life);
        EXPECT_EQ(O(kAttacker).AttackCount, count);
        EXPECT_TRUE(Damage(kAttacker).empty());
    }
}

TEST_F(PexiAttackTest, ASoccerBallIsPushedAndAGuildlessOwnerPlaysOn)
{
    O(kMonster).Class = 200;
    EXPECT_TRUE(Strike(kMonster));
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0);
    EXPECT_TRUE(Damage(kAttacker).empty());
    EXPECT_EQ(O(kAttacker).AttackCount, 0);
}

struct DamageCase
{
    const char* name;
    int target;
    std::function<void(PexiAttackTest&)> set;
    int damage; // what reaches the target's life
    std::function<void(PexiAttackTest&)> check = nullptr;
};

TEST_F(PexiAttackTest, TheBlowAndWhatCutsIt)
{
    constexpr int M = kMonster;
    constexpr int U = kTarget;
    const std::vector<DamageCase> cases = {
        {"a monster", M, [](PexiAttackTest&) {}, onMonster},
        {"a player takes half", U, [](PexiAttackTest&) {}, onPlayer},
        {"the option's plain value, not the boosted one", M,
         [](PexiAttackTest& t) { t.O(kAttacker).CompanionOptions[kSlot].BoostedValue = 99; }, onMonster},
        {"the damage decrease", M, [](PexiAttackTest& t) { t.O(M).DamageDecrease = 20; },
         onMonster - 20 * onMonster / 100},
        {"a hard defence leaves the level's tenth", M, [](PexiAttackTest& t) { t.O(M).Defense = 5000; }, 5},
        {"the target's defence skill halves", M, [](PexiAttackTest&) { Dispatch(M, 18); }, onMonster / 2},
        {"the absorbing pet keeps eight tenths", U, [](PexiAttackTest& t) { t.Hold(U, 8, 6656); },
         onPlayer * 8 / 10},
        {"the first mount of the target, for 1 life", U, [](PexiAttackTest& t) { t.Ride(U, 6659); },
         onPlayer * 90 / 100 + 1},
        {"the second mount of level 10", U, [](PexiAttackTest& t) { t.Ride(U, 6660).m_PetLevel = 10; },
         onPlayer * 80 / 100 + 1},
        {"the target's own option 51", U,
         [](PexiAttackTest& t) { t.Equip(U, 0, 51, 50); },
         onPlayer / 2},
        {"a mana shield", M,
         [](PexiAttackTest& t) {
             Buff(t.O(M), 4);
             t.O(M).ManaShieldDefenseRate = 10;
             gConfigArdo.WizardSkill.ManaShieldRate = 10;
         },
         onMonster - onMonster * 20 / 100},
        {"the two sides of the siege", U,
         [](PexiAttackTest& t) {
             gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
             g_CastleSiege.State = 7;
             g_CastleSiege.OtherSideDamageRate = 40;
             t.O(kAttacker).MapNumber = t.O(U).MapNumber = 30;
             t.O(kAttacker).CastleSide = 1;
             t.O(U).CastleSide = 2;
         },
         onPlayer * 40 / 100},
        {"a siege gate takes 5 % and counts the hit", M, [](PexiAttackTest& t) { t.O(M).Class = 277; },
         onMonster * 5 / 100, [](PexiAttackTest& t) { EXPECT_EQ(t.O(kAttacker).SiegeHitCounter, onMonster); }},
        {"the class rate against monsters", M, [](PexiAttackTest&) { gConfigArdo.DamageRatePvM[1] = 50; },
         onMonster / 2},
        {"the rate of the class against the class", U,
         [](PexiAttackTest&) { gConfigArdo.DamageRateTo[1][1] = 70; }, onPlayer * 70 / 100},
        {"the shield takes its share between players", U,
         [](PexiAttackTest& t) {
             gConfigArdo.ShieldSystemOn = 1;
             t.O(U).Shield = 1000;
         },
         onPlayer - onPlayer * 90 / 100,
         [](PexiAttackTest& t) { EXPECT_EQ(t.O(U).Shield, 1000 - onPlayer * 90 / 100); }},
        {"a dead target takes nothing more", M, [](PexiAttackTest& t) { t.O(M).Live = 0; }, 0, nullptr},
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Afresh(c.set);
        const double life = O(c.target).Life;
        const bool dead = O(c.target).Live == 0;
        EXPECT_EQ(Strike(c.target), !dead);
        if (c.check)
            c.check(*this);
        EXPECT_DOUBLE_EQ(O(c.target).Life, life - c.damage);
        if (!dead)
        {
            EXPECT_EQ(O(kAttacker).AttackCount, 1);
        }
    }
}

TEST_F(PexiAttackTest, TheHitReachesBothSides)
{
    // A monster learns of it and remembers its attacker.
    EXPECT_TRUE(Strike(kMonster));
    EXPECT_EQ(O(kMonster).LastAttacker, &O(kAttacker));
    std::vector<Bytes> frames = Damage(kAttacker);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(DamageOf(frames[0]), kBlow - 5);
    EXPECT_EQ(TargetOf(frames[0]), kMonster);

    // Nothing left of it: a damage of 0 is shown.
    sent_.clear();
    gConfigArdo.GeneralDamageRatePvM = 0;
    EXPECT_TRUE(Strike(kMonster));
    frames = Damage(kAttacker);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(DamageOf(frames[0]), 0);

    // An owner without life left dies by the target.
    O(kAttacker).Life = 0;
    EXPECT_TRUE(Strike(kTarget));
    EXPECT_EQ(O(kAttacker).DieCountdown, 3);
    EXPECT_EQ(O(kAttacker).DieCountdownKiller, &O(kTarget));
    EXPECT_EQ(O(kAttacker).DieCountdownKillerIsUser, 1);
}

TEST_F(PexiAttackTest, APlayerHitGivesTheVictimItsRightOfSelfDefence)
{
    EXPECT_TRUE(Strike(kTarget));
    EXPECT_TRUE(gObjHasSelfDefenseEntry(&O(kAttacker), kTarget));
}

TEST_F(PexiAttackTest, AFiringNeedsItsTargetWithinFourCells)
{
    Equip(kAttacker, kSlot, 50, kOptionValue);
    g_PexiSystem.SetAttackOptionTargets(&O(kAttacker), kMonster);
    O(kMonster).X = static_cast<int16_t>(O(kAttacker).X + 5);
    g_PexiSystem.FirePexiCombatOption(kAttacker, kMonster, 50, kSlot);
    EXPECT_TRUE(Notices(kAttacker).empty());
    EXPECT_EQ(O(kAttacker).CompanionOptions[kSlot].Target, -1);

    O(kMonster).X = static_cast<int16_t>(O(kAttacker).X + 4);
    g_PexiSystem.SetAttackOptionTargets(&O(kAttacker), kMonster);
    g_PexiSystem.FirePexiCombatOption(kAttacker, kMonster, 50, kSlot);
    const std::vector<Bytes> notices = Notices(kAttacker);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (Bytes{0xC1, 0x0A, 0x4E, 0x12, kSlot, 50, 0, kAttacker, 0, kMonster}));
    // The delayed effect is the companion's blow.
    g_PexiSystem.CombatOptionEffect(kAttacker, kMonster, 50, kSlot);
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0 - onMonster);
}

TEST_F(PexiAttackTest, AGuardOptionCountsOnceUntilTheFiringRearmsIt)
{
    Equip(kTarget, kSlot, 51, 30);
    int value = 0;
    EXPECT_TRUE(g_PexiSystem.CheckAttackOption(&O(kTarget), 51, value));
    EXPECT_EQ(value, 30);
    EXPECT_EQ(Notices(kTarget).size(), 1u);
    EXPECT_FALSE(g_PexiSystem.CheckAttackOption(&O(kTarget), 51, value));
    g_PexiSystem.CombatOptionEffect(kTarget, kTarget, 51, kSlot);
    EXPECT_TRUE(g_PexiSystem.CheckAttackOption(&O(kTarget), 51, value));
}

TEST_F(PexiAttackTest, AStunOfThreeHundredThousandHoldsAboutThreeTimesInTen)
{
    Equip(kAttacker, kSlot, 52, 300000);
    const double share = Share(2000, [this] {
        gObjRemoveBuffEffect(&O(kMonster), 61);
        attack_.PexiStun(&O(kAttacker), &O(kMonster), kSlot);
        return gObjHasBuffEffect(&O(kMonster), 61) ? 1 : 0;
    });
    EXPECT_NEAR(share, 0.3, 0.05);
}
} // namespace
