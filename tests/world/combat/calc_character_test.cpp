// The character recalculation over the sample class table and the sample figure script: every class, a
// few levels and stat spreads, naked and equipped, each figure worked out by hand.
#include "combat_fixture.h"
#include "support/temp_dir.h"
#include "world/combat/calc_character.h"
#include "world/base/lua_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace combattest;

struct Expected
{
    int RightMin, RightMax, LeftMin, LeftMax;
    int MagicMin, MagicMax, CurseMin, CurseMax;
    int AttackSpeed, MagicSpeed, Interval;
    int AttackRatePvM, DefenseRatePvM, Defense;
    int MaxShield, MaxBP;
};

struct Gear
{
    int Position, Code, Level;
};

struct CharacterCase
{
    const char* Name;
    int Class, Level, Str, Dex, Vit, Energy, Leadership;
    std::vector<Gear> Worn;
    Expected Want;
};

using CharacterTable = CombatFixture;

const std::vector<Gear> kNaked;

const std::vector<CharacterCase>& Cases()
{
    static const std::vector<CharacterCase> cases = {
        // Wizard: S/8, S/4; magic E/9, E/4; speeds D/20, D/10; the interval uses twice the magic speed.
        {"WizardNaked", 0, 10, 18, 18, 15, 30, 0, kNaked,
         {2, 4, 2, 4, 3, 7, 0, 0, 0, 1, 789, 81, 6, 2, 101, 21}},
        // The staff deals half its damage; its speed 20 counts.
        {"WizardStaff", 0, 30, 20, 20, 20, 120, 0, {{0, kStaff, 0}},
         {7, 13, 2, 5, 13, 30, 0, 0, 21, 22, 565, 185, 6, 2, 247, 42}},
        {"KnightNaked", 1, 50, 100, 40, 60, 20, 0, kNaked,
         {16, 25, 16, 25, 2, 5, 0, 0, 2, 2, 789, 335, 13, 6, 350, 61}},
        {"KnightSword", 1, 50, 100, 40, 60, 20, 0, {{0, kSword, 0}},
         {36, 55, 16, 25, 2, 5, 0, 0, 22, 22, 682, 335, 13, 6, 350, 61}},
        // Wizard ring: +10 % physical and magic, +10 to both speeds.
        {"KnightWizardRing", 1, 50, 100, 40, 60, 20, 0, {{10, kWizardRing, 0}},
         {17, 27, 17, 27, 2, 5, 0, 0, 12, 12, 736, 335, 13, 6, 350, 61}},
        // The same set with another helm: the defence rises alike, the success rate does not.
        {"KnightMixedArmour15", 1, 50, 100, 40, 60, 20, 0,
         {{2, kOtherHelm, 15}, {3, kArmour, 15}, {4, kPants, 15}, {5, kGloves, 15}, {6, kBoots, 15}},
         {16, 25, 16, 25, 2, 5, 0, 0, 7, 7, 762, 335, 13, 262, 478, 61}},
        // Same-index armour set at +15: defence success rate + 1/10. Each piece at +15 gains 3 x 15 + 21 defence
        // (76 + 86 + 81 + 74 + 74 = 391); with the script's 13: 404, + 30 % = 525, halved: 262.
        {"KnightFullArmour15", 1, 50, 100, 40, 60, 20, 0,
         {{2, kHelm, 15}, {3, kArmour, 15}, {4, kPants, 15}, {5, kGloves, 15}, {6, kBoots, 15}},
         {16, 25, 16, 25, 2, 5, 0, 0, 7, 7, 762, 335, 14, 262, 478, 61}},
        {"ElfNaked", 2, 40, 60, 120, 20, 15, 0, kNaked,
         {25, 45, 25, 45, 1, 3, 0, 0, 2, 2, 789, 395, 30, 6, 314, 51}},
        // Elf with a crossbow: the bow formula, the crossbow's damage in the right hand.
        {"ElfCrossbow", 2, 40, 60, 120, 20, 15, 0, {{0, kCrossbow, 0}},
         {29, 51, 21, 37, 1, 3, 0, 0, 12, 12, 736, 395, 30, 6, 314, 51}},
        {"GladiatorNaked", 3, 60, 100, 50, 50, 80, 0, kNaked,
         {22, 35, 22, 35, 8, 20, 0, 0, 3, 2, 784, 400, 16, 6, 459, 59}},
        // The lord's leadership counts for the shield.
        {"LordNaked", 4, 80, 100, 40, 40, 70, 100, kNaked,
         {19, 27, 19, 27, 7, 17, 0, 0, 4, 4, 778, 495, 5, 2, 634, 82}},
        // The summoner's script also gives the curse damage.
        {"SummonerBook", 5, 30, 30, 30, 20, 90, 0, {{1, kBook, 0}},
         {8, 15, 8, 15, 10, 22, 10, 22, 1, 1, 794, 202, 7, 5, 236, 33}},
        // No helm: four pieces of 15 and one counted piece of 13 make five of 13 and above: + 20 %, not 30 %.
        // 12 + 4 x (10 + 66) = 316, + 63 = 379, halved 189; the same index adds a tenth to the success rate.
        {"GladiatorStormSet15", 3, 60, 100, 50, 50, 80, 0,
         {{3, kStormArmour, 15}, {4, kStormPants, 15}, {5, kStormGloves, 15}, {6, kStormBoots, 15}},
         {22, 35, 22, 35, 8, 20, 0, 0, 3, 2, 784, 400, 17, 189, 550, 59}},
        // No gloves: the tally runs over its four pieces (so never five), the same index still counts.
        // 200 / 8 + 76 + 86 + 81 + 74 = 342, halved 171.
        {"RageFighterArmour15", 6, 100, 100, 200, 75, 20, 0,
         {{2, kHelm, 15}, {3, kArmour, 15}, {4, kPants, 15}, {6, kBoots, 15}},
         {19, 26, 19, 26, 2, 5, 0, 0, 22, 22, 682, 566, 22, 171, 892, 97}},
        {"RageFighterNaked", 6, 100, 100, 90, 75, 20, 0, kNaked,
         {19, 26, 19, 26, 2, 5, 0, 0, 10, 10, 746, 429, 9, 5, 677, 75}},
        {"GrowLancerNaked", 7, 20, 80, 60, 25, 24, 0, kNaked,
         {16, 30, 16, 30, 2, 6, 0, 0, 3, 3, 784, 210, 15, 6, 242, 55}},
    };
    return cases;
}

TEST_F(CharacterTable, FiguresMatchTheHandWorkedTable)
{
    for (const CharacterCase& c : Cases())
    {
        SCOPED_TRACE(c.Name);
        SetUp();
        SetCharacter(c.Class, c.Level, c.Str, c.Dex, c.Vit, c.Energy, c.Leadership);
        for (const Gear& g : c.Worn)
            Equip(g.Position, Make(g.Code, g.Level));
        Run();
        const OBJECT_DATA& u = User();
        const Expected& w = c.Want;
        EXPECT_EQ(w.RightMin, User().DamageRightMin);
        EXPECT_EQ(w.RightMax, User().DamageRightMax);
        EXPECT_EQ(w.LeftMin, User().DamageLeftMin);
        EXPECT_EQ(w.LeftMax, User().DamageLeftMax);
        EXPECT_EQ(w.MagicMin, User().MagicDamageMin);
        EXPECT_EQ(w.MagicMax, User().MagicDamageMax);
        EXPECT_EQ(w.CurseMin, User().CurseDamageMin);
        EXPECT_EQ(w.CurseMax, User().CurseDamageMax);
        EXPECT_EQ(w.AttackSpeed, u.AttackSpeed);
        EXPECT_EQ(w.MagicSpeed, User().MagicSpeed);
        EXPECT_EQ(w.Interval, User().AttackIntervalMs);
        EXPECT_EQ(w.AttackRatePvM, Data().AttackSuccessRatePvM);
        EXPECT_EQ(w.DefenseRatePvM, User().DefenseSuccessRatePvM);
        EXPECT_EQ(w.Defense, u.Defense);
        EXPECT_EQ(w.MaxShield, u.MaxShield);
        EXPECT_EQ(w.MaxBP, u.MaxBP);
    }
}

TEST_F(CharacterTable, PlayerRatesComeFromTheScriptAsReals)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Run();
    EXPECT_DOUBLE_EQ(310.0, Data().AttackSuccessRatePvP);  // 50 x 3 + 40 x 4
    EXPECT_DOUBLE_EQ(110.0, Data().DefenseSuccessRatePvP); // 50 x 2 + 40 x 0.25
    EXPECT_EQ(70, User().AttackRating);                    // (40 + 100) / 2
}

TEST_F(CharacterTable, RunTwiceGivesTheSameFigures)
{
    SetCharacter(1, 120, 150, 60, 80, 30);
    Equip(0, Make(kSword));
    Equip(10, Make(kWizardRing));
    Equip(11, Make(kBrownPandaRing));
    Equip(8, Make(kAngel));
    Equip(2, Make(kHelm, 12));
    Equip(3, Make(kArmour, 12));
    Equip(4, Make(kPants, 12));
    Equip(5, Make(kGloves, 12));
    Equip(6, Make(kBoots, 12));

    // The figures live on the record now: a second run must find and leave them as the first one did.
    struct RecordFigures
    {
        int RightMin, RightMax, LeftMin, MagicMax, CurseMax, MagicSpeed, DefenseRate, Critical;
        float WingIncrease, ManaRecovery;
        int AddLife, AddMana, Defense, AttackSpeed, MaxShield, MaxBP;
        uint32_t Experience;
        int AttackRatePvM;
        double AttackRatePvP;
    };
    auto record = [&] {
        const OBJECT_DATA& u = User();
        return RecordFigures{u.DamageRightMin, u.DamageRightMax, u.DamageLeftMin, u.MagicDamageMax, u.CurseDamageMax,
                             u.MagicSpeed, u.DefenseSuccessRatePvM, u.CriticalDamageRate, u.StatWingDamageIncrease,
                             u.StatManaRecovery, u.AddLife, u.AddMana, u.Defense, u.AttackSpeed, u.MaxShield,
                             u.MaxBP, u.Experience, Data().AttackSuccessRatePvM, Data().AttackSuccessRatePvP};
    };
    Equip(7, Make(ItemCode(12, 280), 0, 0x01)); // 6424: once added 8 to the stored experience every run
    Run();
    const RecordFigures first = record();
    Run();
    const RecordFigures second = record();

    EXPECT_EQ(first.RightMin, second.RightMin);
    EXPECT_EQ(first.RightMax, second.RightMax);
    EXPECT_EQ(first.LeftMin, second.LeftMin);
    EXPECT_EQ(first.MagicMax, second.MagicMax);
    EXPECT_EQ(first.CurseMax, second.CurseMax);
    EXPECT_EQ(first.MagicSpeed, second.MagicSpeed);
    EXPECT_EQ(first.DefenseRate, second.DefenseRate);
    EXPECT_EQ(first.Critical, second.Critical);
    EXPECT_FLOAT_EQ(first.WingIncrease, second.WingIncrease);
    EXPECT_FLOAT_EQ(first.ManaRecovery, second.ManaRecovery);
    EXPECT_EQ(first.AddLife, second.AddLife);
    EXPECT_EQ(first.AddMana, second.AddMana);
    EXPECT_EQ(first.Defense, second.Defense);
    EXPECT_EQ(first.AttackSpeed, second.AttackSpeed);
    EXPECT_EQ(first.MaxShield, second.MaxShield);
    EXPECT_EQ(first.MaxBP, second.MaxBP);
    EXPECT_EQ(first.Experience, second.Experience);
    EXPECT_EQ(first.AttackRatePvM, second.AttackRatePvM);
    EXPECT_DOUBLE_EQ(first.AttackRatePvP, second.AttackRatePvP);
}

// Figures that the run only ever raises start from 0 in every run, now that they stay on the records.
TEST_F(CharacterTable, FiguresOnlyRaisedByTheRunStartFromZero)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(8, Make(kPandaPet));
    Data().SocketSum12 = 5; // socket kind 12 adds to it, nothing else clears it
    Run();
    Run();
    EXPECT_EQ(50, User().MagicDefense); // PandaPetAddDefenseValue once
    EXPECT_EQ(0, Data().SocketSum12);
}

TEST_F(CharacterTable, WingsAddTheirOptionsAndTableFigures)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(7, Make(kWings, 0, 0x01, 2)); // option level 2: option 80 of opt4 8; excellent 1: option 100
    Run();
    EXPECT_EQ(16 + 8, User().DamageRightMin);
    EXPECT_EQ(25 + 8, User().DamageLeftMax);
    EXPECT_EQ(50, User().AddLife);                      // (level 0 + 10) x 5
    EXPECT_FLOAT_EQ(32.0f, User().StatWingDamageIncrease); // 6147: F = L + 132
    EXPECT_FLOAT_EQ(25.0f, User().StatDamageAbsorb);       // 6147: F = 2L + 125
}

TEST_F(CharacterTable, ValidWingsAddTheirOwnLeadership)
{
    const struct
    {
        bool counts;
        int leadership;
    } cases[] = {{true, 30}, {false, 0}}; // worn-out wings do not count
    for (const auto& c : cases)
    {
        SetCharacter(1, 50, 100, 40, 60, 20);
        CItem wings = Make(kWings);
        wings.m_Leadership = 30;
        if (!c.counts)
            wings.m_Durability = 0;
        Equip(7, wings);
        Run();
        EXPECT_EQ(c.leadership, User().AddLeadership) << c.counts;
    }
}

TEST_F(CharacterTable, LostStrengthInvalidatesTheWeaponInTheSameRun)
{
    SetCharacter(1, 50, 60, 40, 60, 20); // the sword needs 80 strength
    Equip(0, Make(kSword));
    Run();
    EXPECT_EQ(0, inventory_[0].m_Valid);
    EXPECT_EQ(10, User().DamageRightMin); // 60 / 6, nothing of the sword
    EXPECT_EQ(15, User().DamageRightMax);
    EXPECT_EQ(2, User().AttackSpeed);

    User().Strength = 100; // the flag is set again as soon as the stats suffice
    Run();
    EXPECT_EQ(1, inventory_[0].m_Valid);
    EXPECT_EQ(36, User().DamageRightMin);
}

TEST_F(CharacterTable, CheckValidItemOffLetsEveryItemCount)
{
    gConfigread.CheckValidItem = 0;
    SetCharacter(1, 50, 60, 40, 60, 20);
    Equip(0, Make(kSword));
    Run();
    EXPECT_EQ(1, inventory_[0].m_Valid);
    EXPECT_EQ(10 + 20, User().DamageRightMin);
}

TEST_F(CharacterTable, DualWieldScalesThePhysicalFigures)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(0, Make(kSword));
    Equip(1, Make(kSword));
    Run();
    // Right 16 + 20, left 16 + 20; the same sword in both hands: x 65 / 100.
    EXPECT_EQ(36 * 65 / 100, User().DamageRightMin);
    EXPECT_EQ((25 + 30) * 65 / 100, User().DamageLeftMax);

    Equip(1, Make(kOtherSword));
    Run();
    EXPECT_EQ(36 * 55 / 100, User().DamageRightMin);
    EXPECT_EQ((16 + 10) * 55 / 100, User().DamageLeftMin);
}

TEST_F(CharacterTable, SecondRingGroupAppliesOnlyTheFirstListedRing)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(10, Make(kPinkPandaRing));
    Equip(11, Make(kBrownPandaRing));
    Run();
    // 6733 comes before 6734 in the list, whichever hand: + BrownPandaRingAddDamageValue (30) only.
    EXPECT_EQ(16 + 30, User().DamageRightMin);
    EXPECT_EQ(2 + 30, User().MagicDamageMin);
    EXPECT_EQ(0 + 30, User().CurseDamageMax);
}

TEST_F(CharacterTable, WizardAndLethalRingsBothApply)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(10, Make(kWizardRing));
    Equip(11, Make(kLethalRing));
    Run();
    EXPECT_EQ(17 + 17 * 15 / 100, User().DamageRightMin); // +10 %, then +15 %
    EXPECT_EQ(2 + 10 + 10, User().AttackSpeed);
}

TEST_F(CharacterTable, ResistancesAreTheBestOfPendantAndRings)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(10, Make(kWizardRing, 3)); // ice 1 x level 3
    Equip(11, Make(kLethalRing, 2)); // poison 2 x level 2
    Run();
    EXPECT_EQ(3, User().Resistance[0]);
    EXPECT_EQ(4, User().Resistance[1]);
    EXPECT_EQ(0, User().Resistance[2]);
}

TEST_F(CharacterTable, AngelPetAddsLife)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(8, Make(kAngel));
    Run();
    EXPECT_EQ(50, User().AddLife); // AngelAddLifeValue
}

TEST_F(CharacterTable, TrimsShieldToTheNewMaximum)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    User().Shield = 100000;
    Run();
    EXPECT_EQ(350, User().MaxShield);
    EXPECT_EQ(350, User().Shield);
    User().Shield = 10;
    Run();
    EXPECT_EQ(10, User().Shield); // never raised here
}

TEST_F(CharacterTable, ANonUserIsLeftAlone)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    User().Type = OBJ_MONSTER;
    User().Defense = 77;
    Run();
    EXPECT_EQ(77, User().Defense);
    EXPECT_EQ(0, User().DamageRightMin);
}

TEST_F(CharacterTable, DivisorSettingsOfZeroNeverDivide)
{
    gConfigArdo.UseDefaultCalc = 0;
    std::fill(std::begin(gConfigArdo.PhysiDamageConst), std::end(gConfigArdo.PhysiDamageConst), 0);
    SetCharacter(1, 50, 100, 40, 60, 20);
    Run();
    EXPECT_EQ(100, User().DamageRightMin); // a 0 divisor counts as 1, as the settings reader stores it
    EXPECT_EQ(100, User().DamageRightMax);

    gConfigArdo.PhysiDamageConst[DK_PHYSI_MAX_A] = 4;
    Run();
    EXPECT_EQ(25, User().DamageRightMax);
    EXPECT_EQ(25, User().DamageRightMin); // 100 lowered to the maximum
}

TEST_F(CharacterTable, DivisorSettingsDriveTheFormulas)
{
    gConfigArdo.UseDefaultCalc = 0;
    gConfigArdo.PhysiDamageConst[RF_PHYSI_MIN_A] = 10;
    gConfigArdo.PhysiDamageConst[RF_PHYSI_MIN_B] = 5;
    gConfigArdo.PhysiDamageConst[RF_PHYSI_MAX_A] = 4;
    gConfigArdo.PhysiDamageConst[RF_PHYSI_MAX_B] = 3;
    SetCharacter(6, 100, 100, 90, 75, 20);
    Run();
    EXPECT_EQ(75 / 5 + 100 / 10, User().DamageLeftMin);
    EXPECT_EQ(75 / 3 + 100 / 4, User().DamageLeftMax);
}

// A failing script keeps nothing of the last run: figures that a failed call leaves must not grow.
TEST_F(CharacterTable, BrokenScriptFiguresDoNotGrowFromRunToRun)
{
    TempDir dir;
    CObjCalCharacter calc;
    ASSERT_TRUE(calc.LoadScriptFile(dir.Write("empty.lua", "-- no functions\n")));
    SetCharacter(1, 50, 100, 40, 60, 20);
    Equip(0, Make(kSword));
    Equip(10, Make(kBrownPandaRing));
    calc.Recalculate(User());
    const int defense = User().Defense;
    const int speed = User().AttackSpeed;
    const int curse = User().CurseDamageMax;
    calc.Recalculate(User());
    EXPECT_EQ(defense, User().Defense);
    EXPECT_EQ(speed, User().AttackSpeed);
    EXPECT_EQ(curse, User().CurseDamageMax);
    EXPECT_EQ(30, User().CurseDamageMax); // the ring's 30 on a curse figure of 0
}

// A recalculation asked for from inside the same user's run (an item removed, a buff added on the way)
// does not nest: exactly one more pass follows.
int gNestedCalls = 0;
OBJECT_DATA* gNestedUser = nullptr;

int NestedDefense(lua_State* L)
{
    ++gNestedCalls;
    if (gNestedCalls < 10)
        gObjCalCharacter.Recalculate(*gNestedUser);
    lua_pushnumber(L, 7);
    return 1;
}

TEST_F(CharacterTable, RecalculationAskedForDuringARunRunsOnceMoreAfterIt)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    gNestedCalls = 0;
    gNestedUser = &User();
    lua_State* L = gObjCalCharacter.Script().GetLua();
    lua_getglobal(L, "CalcDefense");
    const int saved = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_register(L, "CalcDefense", NestedDefense);

    gObjCalCharacter.Recalculate(User());

    lua_rawgeti(L, LUA_REGISTRYINDEX, saved);
    lua_setglobal(L, "CalcDefense");
    luaL_unref(L, LUA_REGISTRYINDEX, saved);
    EXPECT_EQ(2, gNestedCalls); // the run and the one pass after it, no nesting
    EXPECT_EQ(7 / 2, User().Defense);
}

TEST_F(CharacterTable, ExpiredItemsAreRemovedAfterThePassThenOneMorePassRuns)
{
    SetCharacter(1, 50, 100, 40, 60, 20);
    CItem sword = Make(kSword);
    sword.m_Period = 0x03;
    Equip(0, sword);
    gNestedCalls = 0;
    gNestedUser = &User();
    lua_State* L = gObjCalCharacter.Script().GetLua();
    lua_getglobal(L, "CalcDefense");
    const int saved = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_register(L, "CalcDefense", [](lua_State* S) -> int {
        ++gNestedCalls;
        lua_pushnumber(S, 7);
        return 1;
    });

    gObjCalCharacter.Recalculate(User());

    lua_rawgeti(L, LUA_REGISTRYINDEX, saved);
    lua_setglobal(L, "CalcDefense");
    luaL_unref(L, LUA_REGISTRYINDEX, saved);
    EXPECT_EQ(2, gNestedCalls); // one pass, the removal, one more pass: never a loop
    EXPECT_FALSE(inventory_[0].IsItem());
}
}
