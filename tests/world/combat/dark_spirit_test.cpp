// The raven of a lord: its figures from the script, commands and their message, its damage kinds, the pace of
// its strikes, a strike resolved on a monster, the wear of the raven item; and the shield's share of a hit
// between players.
#include "platform/ticks.h"
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/calc_character.h"
#include "world/combat/damage_flags.h"
#include "world/combat/dark_spirit.h"
#include "world/objects/buff_operations.h"

#include <string>
#include <vector>

namespace
{
// A raven of fixed figures: damage 100-200 (150-150 at pet level 2), no strike chances, speed from the pet level.
constexpr const char* kRavenScript = R"(
function DarkSpirit_CalcValues(leadership, petLevel)
	if petLevel == 2 then return 150, 150, 0, 0, 0, 0, 100, 1000 end
	return 100, 200, 0, 0, 0, 0, 100 + petLevel, 1000
end
)";
constexpr int kRavenPosition = 20;

class DarkSpiritTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        ASSERT_TRUE(gObjCalCharacter.LoadScriptFile(dir_.Write("Raven.lua", kRavenScript)));
        OBJECT_DATA& lord = O(kAttacker);
        lord.Class = 4;
        lord.DarkSpiritSlot = kRavenPosition;
        raven_ = &Hold(kAttacker, kRavenPosition, RAVEN_ITEM_CODE);
        raven_->m_Durability = 255;
        raven_->m_PetLevel = 1;
        sent_.clear();
    }
    CDarkSpirit& Raven() { return *gObjDarkSpirit(kAttacker); }
    void Bind() { Raven().Setup(kAttacker, raven_); }

    CItem* raven_ = nullptr;
};
} // namespace

TEST_F(DarkSpiritTest, EveryUserSlotHasItsRaven)
{
    ASSERT_NE(gObjDarkSpirit(kAttacker), nullptr);
    EXPECT_NE(gObjDarkSpirit(kAttacker), gObjDarkSpirit(kTarget));
    EXPECT_EQ(gObjDarkSpirit(kMonster), nullptr);
}

TEST_F(DarkSpiritTest, TheFiguresComeFromTheScript)
{
    Bind();
    EXPECT_EQ(Raven().Owner(), kAttacker);
    EXPECT_EQ(Raven().DamageMin(), 100);
    EXPECT_EQ(Raven().DamageMax(), 200);
    EXPECT_EQ(Raven().AttackSpeed(), 101);
    EXPECT_EQ(Raven().AttackRate(), 1000);
    // A raven without durability binds nothing.
    raven_->m_Durability = 0;
    Bind();
    EXPECT_EQ(Raven().Owner(), -1);
    EXPECT_EQ(Raven().DamageMax(), 0);
}

TEST_F(DarkSpiritTest, OnlyALordHasARaven)
{
    O(kAttacker).Class = 1;
    Bind();
    EXPECT_EQ(Raven().Owner(), -1);
}

TEST_F(DarkSpiritTest, CommandsAndTheirMessage)
{
    Bind();
    sent_.clear();
    Raven().SetCommand(RAVEN_MODE_COMMAND, kMonster);
    const Bytes commanded = {0xC1, 0x07, 0xA7, 0, 3, 0, static_cast<uint8_t>(kMonster)};
    EXPECT_EQ(SentTo(kAttacker, 0xA7), std::vector<Bytes>{commanded});
    // The mode it holds is not sent again; a commanded target that dies puts the raven at rest.
    sent_.clear();
    Raven().SetCommand(RAVEN_MODE_COMMAND, kOtherMonster);
    EXPECT_EQ(Raven().Target(), kOtherMonster);
    sent_.clear();
    Raven().ReleaseTarget(kOtherMonster);
    EXPECT_EQ(Raven().Mode(), RAVEN_MODE_REST);
    EXPECT_EQ(Raven().Target(), -1);
    const Bytes rest = {0xC1, 0x07, 0xA7, 0, 0, 0xFF, 0xFF};
    EXPECT_EQ(SentTo(kAttacker, 0xA7), std::vector<Bytes>{rest});
    Raven().SetCommand(RAVEN_MODE_REST, -1);
    EXPECT_EQ(SentTo(kAttacker, 0xA7).size(), 1u);
    // A bad target index is refused.
    Raven().SetCommand(RAVEN_MODE_COMMAND, -5);
    EXPECT_EQ(Raven().Mode(), RAVEN_MODE_REST);
}

TEST_F(DarkSpiritTest, TheDamageOfEachStrikeKind)
{
    Bind();
    EXPECT_EQ(Raven().CalcDamage(&O(kAttacker), 10, 1), 200 - 10);
    EXPECT_EQ(Raven().CalcDamage(&O(kAttacker), 10, 2), 200 * 20 / 100 + 200 - 10);
    for (int i = 0; i < 20; ++i)
    {
        const int d = Raven().CalcDamage(&O(kAttacker), 0, 0);
        EXPECT_GE(d, 100);
        EXPECT_LE(d, 200);
    }
    gConfigArdo.DarkRavenDamageMultiplier = 50;
    EXPECT_EQ(Raven().CalcDamage(&O(kAttacker), 0, 1), 100);
    EXPECT_EQ(Raven().CalcDamage(&O(kMonster), 0, 1), 0);
}

TEST_F(DarkSpiritTest, ThePaceOfItsStrikes)
{
    struct Case
    {
        int petLevel; // speed 100 + pet level
        uint32_t pause;
    };
    for (const Case c : {Case{0, 500}, Case{40, 100}, Case{50, 0}})
    {
        SCOPED_TRACE(c.petLevel);
        raven_->m_PetLevel = c.petLevel;
        Bind();
        const uint32_t before = GetTickCount();
        Raven().Tick();
        const uint32_t next = Raven().NextAttackTime();
        EXPECT_GE(next - before, c.pause);
        EXPECT_LE(next - before, c.pause + 50);
    }
}

TEST_F(DarkSpiritTest, AStrikeOnAMonster)
{
    raven_->m_PetLevel = 2; // 150-150
    Bind();
    struct Case
    {
        const char* name;
        int kind;
        int special;
        int damage;
        int flags;
    };
    const std::vector<Case> cases = {
        {"a strike of kind 1 takes the maximum", 1, 1, 150 - 5, 3},
        {"a normal strike deals two thirds", 0, 0, static_cast<int>((150 - 5) / 1.5), 0},
        {"a splash strike deals 120 %", 2, 0, (150 * 20 / 100 + 150 - 5) * 120 / 100, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        O(kMonster).Life = 5000;
        EXPECT_EQ(Raven().RunAttack(&O(kAttacker), &O(kMonster), c.kind, c.special), 1);
        EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0 - c.damage);
        const std::vector<Bytes> frames = Damage(kAttacker);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(DamageOf(frames[0]), c.damage);
        EXPECT_EQ(KindOf(frames[0]), c.flags);
    }
}

// The raven's strike meets the target's mana-shield percent (buff effect 21), paid with 2 % of its mana.
TEST_F(DarkSpiritTest, AStrikeMeetsTheTargetsManaShieldPercent)
{
    raven_->m_PetLevel = 2; // a kind-1 strike of 145
    Bind();
    LoadBuffTable({4});
    const struct
    {
        const char* name;
        int percent;
        double manaAfter;
        int damage;
    } cases[] = {
        {"a shield of 20 %", 20, 980.0, 145 - 145 * 20 / 100},
        {"no shield percent, whatever the shield bytes", 0, 1000.0, 145},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OBJECT_DATA& m = O(kMonster);
        m.Life = 5000;
        m.Mana = 1000;
        m.ManaShieldPercent = c.percent;
        gObjAddBuffEffect(&m, 4, 0, 0, 0, 0, 60, 0, -1);
        m.ManaShieldDefenseRate = 50;
        m.ManaShieldManaRate = 50;
        EXPECT_EQ(Raven().RunAttack(&O(kAttacker), &m, 1, 1), 1);
        EXPECT_DOUBLE_EQ(m.Life, 5000.0 - c.damage);
        EXPECT_DOUBLE_EQ(m.Mana, c.manaAfter);
    }
}

TEST_F(DarkSpiritTest, ItsWearTakesDurabilityAndBreaksTheRaven)
{
    raven_->m_PetLevel = 2;
    Bind();
    raven_->m_Durability = 1;
    raven_->m_WearCounter = 64999;
    EXPECT_EQ(Raven().RunAttack(&O(kAttacker), &O(kMonster), 1, 1), 1);
    EXPECT_EQ(raven_->m_WearCounter, 0);
    EXPECT_FLOAT_EQ(raven_->m_Durability, 0.0f);
    EXPECT_TRUE(Logged("[Striker][Striker][DarkSpiritDurDown] "));
    EXPECT_TRUE(Logged("Item is Broken because durability is exhausted"));
    // The owner sees the raven's new state.
    const std::vector<Bytes> info = SentTo(kAttacker, 0xA9);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0][5], kRavenPosition);
    EXPECT_EQ(SentTo(kAttacker, 0x2A), std::vector<Bytes>{Bytes({0xC1, 0x06, 0x2A, kRavenPosition, 0, 0})});
}

TEST_F(DarkSpiritTest, NoStrikeThroughTheAdministratorsOrAcrossMaps)
{
    Bind();
    O(kMonster).MapNumber = 1;
    EXPECT_EQ(Raven().RunAttack(&O(kAttacker), &O(kMonster), 1, 1), 0);
    O(kMonster).MapNumber = 0;
    O(kAttacker).Authority = 2;
    EXPECT_EQ(Raven().RunAttack(&O(kAttacker), &O(kMonster), 1, 1), 0);
    EXPECT_DOUBLE_EQ(O(kMonster).Life, 5000.0);
}

TEST_F(DarkSpiritTest, TheShieldShareOfAHitBetweenPlayers)
{
    struct Case
    {
        const char* name;
        int shieldOn;
        int shield;
        int map;
        int share;
        bool brokenShown;
    };
    const std::vector<Case> cases = {
        {"the system off", 0, 2000, 0, 0, false},
        {"nine tenths", 1, 2000, 0, 900, false},
        {"a shield that breaks", 1, 300, 0, 300, true},
        {"a shield that breaks in a chaos castle", 1, 300, 18, 300, false},
        {"an empty shield", 1, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sent_.clear();
        gConfigArdo.ShieldSystemOn = c.shieldOn;
        O(kTarget).Shield = c.shield;
        O(kTarget).MapNumber = static_cast<uint16_t>(c.map);
        EXPECT_EQ(gObjGetShieldDamage(&O(kAttacker), &O(kTarget), 1000), c.share);
        EXPECT_EQ(SentTo(kTarget, 0x48).size(), c.brokenShown ? 1u : 0u);
    }
    EXPECT_EQ(gObjGetShieldDamage(&O(kAttacker), &O(kMonster), 1000), 0);
}

TEST_F(DarkSpiritTest, TheSampleFormulaGivesARavenThatStrikes)
{
    if (!gObjCalCharacter.LoadScriptFile(combattest::SampleData("Character/Skills/NormalCalcCharacter.lua")))
        GTEST_SKIP() << "the sample scripts are not found (PROJECT_SOURCE_DIR)";
    O(kAttacker).Leadership = 400;
    raven_->m_PetLevel = 10;
    Bind();
    EXPECT_GT(Raven().DamageMin(), 0);
    EXPECT_GE(Raven().DamageMax(), Raven().DamageMin());
    EXPECT_GT(Raven().AttackSpeed(), 0);
    EXPECT_LT(Raven().AttackSpeed(), 150);
    EXPECT_GT(Raven().AttackRate(), 0);
}
