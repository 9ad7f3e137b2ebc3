// Elemental damage: the cycle of elements, the small fixed damage, the party rule, the rates and the split of
// an elemental hit between a player's shield and life.
#include "support/temp_dir.h"
#include "tests/world/combat/attack_fixture.h"
#include "world/combat/calc_character.h"
#include "world/crafting/pentagram_mix_system.h"
#include "world/items/pentagram_records.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kPentagram = ItemCode(12, 200);
constexpr int kElementMax = 3; // the monster's elemental maximum in its element values

// A test formula: every class's elemental range is the pentagram's range.
constexpr const char* kScript = R"(
function KnightElementalDamageCalc(s, d, v, e, low, high) return low, high end
function ElementalDebuffGetDuration(buff, level) return 5 end
)";

class ElementalTest : public AttackFixture
{
public:
    void SetUp() override
    {
        AttackFixture::SetUp();
        ASSERT_TRUE(gObjAttack.LoadScriptFile(dir_.Write("Element.lua", kScript)));
        gConfigArdo.FormulaDefenseElemental = 0;
        // A monster that always strikes its elemental maximum.
        OBJECT_DATA& m = O(kOtherMonster);
        m.ElementOne = 0;
        m.ElementPair[0] = 1;
        O(kTarget).Dexterity = 0; // no defence success rate: every elemental hit of a player lands
        O(kMonster).Dexterity = 0;
    }
    void TearDown() override
    {
        gObjAttack.LoadScriptFile(dir_.Write("Empty.lua", ""));
        AttackFixture::TearDown();
    }
    void MonsterElement(int element, int value)
    {
        O(kOtherMonster).ElementNumber = element;
        O(kOtherMonster).ElementValues[kElementMax] = value;
    }
    // A player's pentagram of a fixed elemental damage and element.
    void Pentagram(int index, int element, int damage)
    {
        CItem& p = Hold(index, 236, kPentagram);
        p.m_DamageMin = p.m_DamageMax = damage;
        O(index).ElementNumber = element;
    }
    int Calc(int attacker, int target)
    {
        uint8_t element = 0;
        uint8_t type = 0;
        return gObjAttack.CalcElementalDamage(&O(attacker), &O(target), element, type, 0, 0);
    }
    std::vector<Bytes> Elemental(int index) const { return SentTo(index, 0xD8); }
};

struct ElementCase
{
    const char* name;
    int attacker;
    int target;
    std::function<void(ElementalTest&)> set;
    int damage;
};
} // namespace

TEST_F(ElementalTest, TheElementalDamageOfAHit)
{
    constexpr int M = kOtherMonster;
    const std::vector<ElementCase> cases = {
        {"a monster against a player without element", M, kTarget, [](ElementalTest& t) { t.MonsterElement(1, 100); },
         110},
        {"element 2 against element 1 outside player fights", M, kTarget,
         [](ElementalTest& t) {
             t.MonsterElement(2, 100);
             t.O(kTarget).ElementNumber = 1;
         },
         110},
        {"element 1 against element 3 and the monster's defence", M, kMonster,
         [](ElementalTest& t) {
             t.MonsterElement(1, 100);
             t.O(kMonster).ElementNumber = 3;
             t.O(kMonster).ElementValues[1] = 20;
         },
         95 - 105 * 20 / 100},
        {"an attacker without element deals none", M, kTarget, [](ElementalTest& t) { t.MonsterElement(0, 100); }, 0},
        {"a weak monster hit on a player is nothing", M, kTarget, [](ElementalTest& t) { t.MonsterElement(1, 5); }, 0},
        {"a weak monster hit on a monster stays", M, kMonster, [](ElementalTest& t) { t.MonsterElement(1, 5); }, 5},
        {"element 2 against element 1 between players is doubled", kAttacker, kTarget,
         [](ElementalTest& t) {
             t.Pentagram(kAttacker, 2, 100);
             t.O(kTarget).ElementNumber = 1;
         },
         286},
        {"a player against a player without element", kAttacker, kTarget,
         [](ElementalTest& t) { t.Pentagram(kAttacker, 3, 100); }, 286},
        {"the class-to-class rate", kAttacker, kTarget,
         [](ElementalTest& t) {
             t.Pentagram(kAttacker, 3, 100);
             gConfigArdo.ElementalDamageRateTo[1][1] = 50;
         },
         143},
        {"members of one party", kAttacker, kTarget,
         [](ElementalTest& t) {
             t.Pentagram(kAttacker, 3, 100);
             t.O(kAttacker).PartyNumber = t.O(kTarget).PartyNumber = 4;
         },
         0},
        {"a player against a monster without element", kAttacker, kMonster,
         [](ElementalTest& t) { t.Pentagram(kAttacker, 3, 100); }, 100},
        {"a player without a pentagram deals none", kAttacker, kMonster,
         [](ElementalTest& t) { t.O(kAttacker).ElementNumber = 3; }, 0},
    };
    for (const ElementCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.set(*this);
        EXPECT_EQ(Calc(c.attacker, c.target), c.damage);
    }
}

TEST_F(ElementalTest, AWeakHitBetweenPlayersIsTheLevelShare)
{
    Pentagram(kAttacker, 3, 3); // 286 x 3 / 100 = 8: below 11
    O(kAttacker).Level = 400;
    for (int i = 0; i < 20; ++i)
    {
        const int damage = Calc(kAttacker, kTarget);
        EXPECT_GE(damage, 400 / 100);
        EXPECT_LE(damage, 400 / 70);
    }
}

TEST_F(ElementalTest, TheElementalPartReachesTheTarget)
{
    struct Case
    {
        const char* name;
        int shield;
        int shieldAfter;
        double lifeAfter;
    };
    // 286 between players: nine tenths to the shield as far as it reaches, the rest to life.
    const std::vector<Case> cases = {
        {"a full shield", 1000, 1000 - 257, 1000.0 - 29},
        {"a shield that cannot take its share", 100, 0, 1000.0 - 186},
        {"an empty shield", 0, 0, 1000.0 - 286},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Pentagram(kAttacker, 3, 100);
        O(kTarget).Shield = c.shield;
        sent_.clear();
        EXPECT_EQ(gObjAttack.ElementalAttack(&O(kAttacker), &O(kTarget), 0, 0, 0, 0), 1);
        EXPECT_EQ(O(kTarget).Shield, c.shieldAfter);
        EXPECT_DOUBLE_EQ(O(kTarget).Life, c.lifeAfter);
    }
}

TEST_F(ElementalTest, RatesOfZeroLeavePlayersWithoutElementalDamage)
{
    Pentagram(kAttacker, 3, 100);
    gConfigArdo.GeneralElementalDamageRatePvP = 0;
    EXPECT_EQ(gObjAttack.ElementalAttack(&O(kAttacker), &O(kTarget), 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(O(kTarget).Life, 1000.0);
    // The zero elemental message: the element of the attacker and no damage.
    const Bytes zero = {0xC1, 0x10, 0xD8, 0, static_cast<uint8_t>(kTarget), 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Elemental(kAttacker), std::vector<Bytes>{zero});

    // A monster's elemental damage is not rated.
    MonsterElement(1, 100);
    gConfigArdo.GeneralElementalDamageRatePvM = 0;
    EXPECT_EQ(gObjAttack.ElementalAttack(&O(kOtherMonster), &O(kTarget), 0, 0, 0, 0), 1);
    EXPECT_DOUBLE_EQ(O(kTarget).Life, 1000.0 - 110);
}

TEST_F(ElementalTest, NoElementalPartWithoutAPentagramOrForPresetDamage)
{
    O(kAttacker).ElementNumber = 3;
    EXPECT_EQ(gObjAttack.ElementalAttack(&O(kAttacker), &O(kTarget), 0, 0, 0, 0), 1);
    MonsterElement(1, 100);
    EXPECT_EQ(gObjAttack.ElementalAttack(&O(kOtherMonster), &O(kTarget), 0, 4, 0, 0), 1);
    EXPECT_TRUE(Elemental(kTarget).empty());
    EXPECT_DOUBLE_EQ(O(kTarget).Life, 1000.0);
}

TEST_F(ElementalTest, OnlyAnElementalMonsterAlwaysHits)
{
    // Attack rates far below the defence rate: an ordinary blow lands one time in twenty.
    O(kAttacker).lpUserData->AttackSuccessRatePvM = 1;
    O(kAttacker).ElementNumber = 3;
    O(kMonster).DefenseSuccessRatePvM = 1000;
    O(kOtherMonster).AttackRate = 1;
    O(kTarget).DefenseSuccessRatePvM = 1000;
    MonsterElement(1, 100);
    int userHits = 0;
    int monsterHits = 0;
    for (int i = 0; i < 40; ++i)
    {
        // A dead target is no longer attackable: keep both alive so every blow is resolved.
        O(kMonster).Life = O(kMonster).MaxLife;
        O(kTarget).Life = O(kTarget).MaxLife;
        userHits += gObjAttack.ResolveAttack(&O(kAttacker), &O(kMonster), nullptr, 0, 0, 0, 0, 0, 0, 0);
        monsterHits += gObjAttack.ResolveAttack(&O(kOtherMonster), &O(kTarget), nullptr, 0, 0, 0, 0, 0, 0, 0);
    }
    EXPECT_LT(userHits, 40);
    EXPECT_EQ(monsterHits, 40);
}

TEST_F(ElementalTest, AWornPentagramGivesTheHitItsElementAndItsErrtelsFigures)
{
    // One errtel option: socket 1, rank 1, option 1, worth 40 at level 0 (the flat elemental attack).
    g_PentagramMixSystem.LoadJewelOptionValue(dir_.Write("JewelOptions.xml", R"(<PentagramSystem>
        <Errtel Index="0" ItemCat="12" ItemIndex="221" Rank="1" OptionNum="1" OptionValue0="40"/>
        </PentagramSystem>)"));
    gConfigread.CheckValidItem = 0;
    PentagramJewelRecord& errtel = PentagramJewelTable(O(kAttacker), 0)[0];
    errtel = {0, 0, 0x11, 12, 221, 0, {1, 0, 15, 15, 15, 15, 15, 15, 15, 15}};
    const struct
    {
        const char* name;
        bool worn;
        uint8_t firstSocket;
        int element;
        double monsterLife;
    } cases[] = {
        {"no pentagram, no element", false, 254, 0, 5000},
        {"a pentagram of earth with open sockets", true, 254, 3, 5000 - 100},
        {"with the errtel's flat attack", true, 0, 3, 5000 - 140},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        O(kAttacker).pInventory[236].Clear();
        if (c.worn)
        {
            CItem& p = Hold(kAttacker, 236, kPentagram);
            p.m_DamageMin = p.m_DamageMax = 100;
            p.m_SocketBonus = 3;
            std::fill(std::begin(p.m_Socket), std::end(p.m_Socket), uint8_t{254});
            p.m_Socket[0] = c.firstSocket;
        }
        gObjCalCharacter.Recalculate(kAttacker);
        EXPECT_EQ(O(kAttacker).ElementNumber, c.element);
        O(kMonster).Life = 5000;
        EXPECT_EQ(gObjAttack.ElementalAttack(&O(kAttacker), &O(kMonster), 0, 0, 0, 0), 1);
        EXPECT_DOUBLE_EQ(O(kMonster).Life, c.monsterLife);
    }
    g_PentagramMixSystem.LoadJewelOptionValue(dir_.Write("JewelOptions.xml", "<PentagramSystem/>"));
}
