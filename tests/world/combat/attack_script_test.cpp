// The attack script state: its file from the data folder, a reload that redefines the functions, an empty
// file whose formulas then answer 0, and the formula calls that leave nothing behind when they fail.
#include "support/temp_dir.h"
#include "tests/world/combat/combat_fixture.h"
#include "tests/world/world_state_restore.h"
#include "world/combat/obj_attack.h"
#include "world/base/script_call.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
class AttackScriptTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        settings_.Restore();
        // The next user of the shared state loads the sample file again.
        gObjAttack.LoadScriptFile(combattest::SampleData("Character/Skills/ElementCalcCharacter.lua"));
    }
    int Defense(int cls, int dexterity)
    {
        int value = -1;
        CallFormulaScript(gObjAttack.Script(), "ElementalDefenseCalc", "ii>i", std::make_tuple(cls, dexterity), value);
        return value;
    }
    SettingsStoresSnapshot settings_;
    TempDir dir_;
};
} // namespace

TEST_F(AttackScriptTest, TheSampleFileComesFromTheDataFolder)
{
    gConfigread.SetDataFolder(combattest::SampleData(""));
    ASSERT_TRUE(gObjAttack.LoadScript());
    EXPECT_EQ(Defense(1, 30), 10);
    int low = 0;
    int high = 0;
    ASSERT_TRUE(CallFormulaScript(gObjAttack.Script(), "KnightElementalDamageCalc", "iiiiii>ii",
                                  std::make_tuple(60, 0, 0, 0, 5, 7), low, high));
    EXPECT_EQ(low, 5 + 60 / 6);
    EXPECT_EQ(high, 7 + 60 / 4);
    int seconds = 0;
    ASSERT_TRUE(CallFormulaScript(gObjAttack.Script(), "ElementalDebuffGetDuration", "ii>i", std::make_tuple(174, 300),
                                  seconds));
    EXPECT_EQ(seconds, 8);
}

TEST_F(AttackScriptTest, AReloadRedefinesTheFunctions)
{
    ASSERT_TRUE(gObjAttack.LoadScriptFile(
        dir_.Write("first.lua", "function ElementalDefenseCalc(class, dexterity) return 1 end")));
    EXPECT_EQ(Defense(0, 0), 1);
    ASSERT_TRUE(gObjAttack.LoadScriptFile(
        dir_.Write("second.lua", "function ElementalDefenseCalc(class, dexterity) return 2 end")));
    EXPECT_EQ(Defense(0, 0), 2);
}

TEST_F(AttackScriptTest, AnEmptyFileLeavesTheFormulasAtZero)
{
    CLuaHost host(true);
    ASSERT_TRUE(host.DoFile(dir_.Write("empty.lua", "")));
    int value = 99;
    EXPECT_FALSE(CallFormulaScript(host, "ElementalDefenseCalc", "ii>i", std::make_tuple(1, 30), value));
    EXPECT_EQ(value, 0);
}

TEST_F(AttackScriptTest, ACallThatFailsHalfWayLeavesNothingBehind)
{
    CLuaHost host(true);
    ASSERT_TRUE(host.DoFile(dir_.Write("calls.lua", "function Good(a, b) return a + b, a * b end\n"
                                                     "function Broken(a, b) return 5, 'five' end\n")));
    int first = 99;
    int second = 99;
    EXPECT_TRUE(CallFormulaScript(host, "Good", "ii>ii", std::make_tuple(3, 4), first, second));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 12);
    EXPECT_FALSE(CallFormulaScript(host, "Broken", "ii>ii", std::make_tuple(3, 4), first, second));
    EXPECT_EQ(first, 0); // the first result was stored before the second failed
    EXPECT_EQ(second, 0);
}

TEST_F(AttackScriptTest, TheSampleSkillFormulas)
{
    CLuaHost host(true);
    ASSERT_TRUE(host.DoFile(combattest::SampleData("Character/Skills/RegularSkillCalc.lua")));
    int low = 0;
    int high = 0;
    ASSERT_TRUE(CallFormulaScript(host, "SummonerBerserkerAttackDamage", "ii>ii", std::make_tuple(250, 150), low,
                                  high));
    EXPECT_EQ(low, 12);
    EXPECT_EQ(high, 21);
    double curseLow = 0;
    double curseHigh = 0;
    ASSERT_TRUE(CallFormulaScript(host, "SummonerBerserkerCurseDamage", "ii>dd", std::make_tuple(1000, 30), curseLow,
                                  curseHigh));
    EXPECT_DOUBLE_EQ(curseLow, 30.0);
    EXPECT_DOUBLE_EQ(curseHigh, 50.0);
    ASSERT_TRUE(CallFormulaScript(host, "SummonerBerserkerMagicDamage", "ii>dd", std::make_tuple(600, 10), curseLow,
                                  curseHigh));
    EXPECT_DOUBLE_EQ(curseHigh, 10.0);
    int chance = 0;
    int percent = 0;
    ASSERT_TRUE(CallFormulaScript(host, "DragonSlasher_DecreaseVictimSD", "i>ii", std::make_tuple(9000), chance,
                                  percent));
    EXPECT_EQ(chance, 50);
    EXPECT_EQ(percent, 50);
}
