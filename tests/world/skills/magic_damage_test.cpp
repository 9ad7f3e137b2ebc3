// The skill table: loading with its duplicates, ranges and fixed energies, the lookups that fall back to skill 0,
// the class, guild-status and master-skill requirement rules, and the brand chains of master skills.
#include "skills_fixture.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_brands.h"


namespace
{
using SkillTable = SkillsTest;

const char* kRows = R"(<?xml version="1.0"?>
<SkillList>
  <Skill Index="0" Name="Zero" Damage="7" ManaUsage="3"/>
  <Skill Index="5" Name="First" Damage="-1" ManaUsage="1"/>
  <Skill Index="5" Name="Second" Damage="11" ManaUsage="2" UseType="0" KillCount="1"/>
  <Skill Index="5" Name="Third" Damage="99" ManaUsage="9" KillCount="4" Rank="3"/>
  <Skill Index="800" Name="Too far" Damage="5"/>
  <Skill Index="-1" Name="Negative" Damage="5"/>
  <Skill Index="0x1A" Name="Hex" Damage="0x10" ReqLevel="0" ReqEnergy="0"/>
  <Skill Index="33" Name="Forced" Damage="1" ReqLevel="10" ReqEnergy="50"/>
  <Skill Index="37" Name="Formula" Damage="1" ReqLevel="10" ReqEnergy="50"/>
  <Skill Index="41" Name="Forced zero" Damage="1" ReqLevel="100" ReqEnergy="100"/>
  <Skill Index="50" Name="Negative energy" Damage="1" ReqLevel="-100" ReqEnergy="100"/>
  <Skill Index="60" Name="An overlong name that has far more than forty-nine characters in it" Damage="1"/>
  <Skill Index="70" Name="Classes" Damage="1" DarkWizard="0" DarkKnight="1" FairyElf="3" GrowLancer="2"/>
</SkillList>
)";
} // namespace

TEST_F(SkillTable, RowsAreReadWithTheirDuplicatesAndRangesAsTheFileGivesThem)
{
    LoadSkills(kRows);
    // A row with Damage -1 counts as absent: the next row of the number fills the first columns, and every later
    // row of the number only the second ones.
    const SkillRow& five = gMagicDamage.Row(5);
    EXPECT_STREQ(five.Name, "Second");
    EXPECT_EQ(five.Damage, 11);
    EXPECT_EQ(five.ManaUsage, 2);
    EXPECT_EQ(five.KillCount, 4);
    EXPECT_EQ(five.Rank, 3);
    // Hexadecimal numbers, and numbers outside 0-799 left out.
    EXPECT_EQ(gMagicDamage.GetSkillDamage(26), 16);
    EXPECT_EQ(gMagicDamage.GetSkillDamage(799), 7);
    EXPECT_TRUE(Logged("Skill information data load complete"));
}

TEST_F(SkillTable, NumbersOutsideTheTableAndAbsentSkillsReadSkillZero)
{
    LoadSkills(kRows);
    for (int skill : {800, -1, 65535, 6})
    {
        EXPECT_EQ(gMagicDamage.GetSkillDamage(skill), 7) << skill;
        EXPECT_EQ(gMagicDamage.GetSkillMana(skill), skill == 6 ? 0 : 3) << skill;
    }
    EXPECT_EQ(gMagicDamage.IsClassSkill(1, 0, 800), -1);
    EXPECT_EQ(gMagicDamage.IsClassSkill(8, 0, 70), -1);
    EXPECT_EQ(gMagicDamage.IsClassSkill(-1, 0, 70), -1);
}

TEST_F(SkillTable, TheEnergyNeededFollowsTheFormulaUnlessTheSkillHasAFixedValue)
{
    LoadSkills(kRows);
    struct Case
    {
        int skill;
        int energy;
    };
    for (const Case& c : {Case{33, 130}, Case{37, 40}, Case{41, 0}, Case{26, 20}, Case{50, 0}})
        EXPECT_EQ(gMagicDamage.Row(c.skill).RequireEnergy, c.energy) << c.skill;
}

TEST_F(SkillTable, ALongNameIsCutToTheColumnAndSaidSo)
{
    LoadSkills(kRows);
    EXPECT_EQ(std::string(gMagicDamage.Row(60).Name).size(), 49u);
    EXPECT_TRUE(Logged("Skill 60: name longer than 49 characters, cut"));
}

TEST_F(SkillTable, TheClassByteGivesTheChangeUpLevelFromWhichAClassMayUseTheSkill)
{
    LoadSkills(kRows);
    struct Case
    {
        int cls;
        int changeUp;
        int allowed;
    };
    for (const Case& c : {Case{0, 2, 0}, Case{1, 0, 1}, Case{2, 1, 0}, Case{2, 2, 1}, Case{7, 0, 0}, Case{7, 1, 1}})
        EXPECT_EQ(gMagicDamage.IsClassSkill(c.cls, c.changeUp, 70), c.allowed) << c.cls << "/" << c.changeUp;
}

TEST_F(SkillTable, GuildStatusRuleAppliesToSkillsOfOtherUseTypesOnly)
{
    struct Case
    {
        int skill;
        int status;
        bool allowed;
    };
    for (const Case& c : {Case{61, 128, true}, Case{61, 64, false}, Case{61, 32, true}, Case{61, 0, false},
                          Case{61, -1, false}, Case{17, -1, true}, Case{400, 0, true}, Case{401, 0, true},
                          Case{800, 128, false}})
        EXPECT_EQ(gMagicDamage.CheckSkillStatus(c.skill, c.status), c.allowed) << c.skill << "/" << c.status;
}

TEST_F(SkillTable, AReloadReplacesTheTableAndKeepsColumnsOfSkillsTheNewFileLeavesOut)
{
    LoadSkills(kRows);
    LoadSkills(R"(<SkillList><Skill Index="0" Damage="3"/></SkillList>)");
    EXPECT_EQ(gMagicDamage.Row(5).Damage, -1);
    EXPECT_EQ(gMagicDamage.Row(5).KillCount, 4);
    EXPECT_EQ(gMagicDamage.GetSkillDamage(5), 3);
}

TEST_F(SkillTable, AFileThatDoesNotParseIsReportedAndKeepsTheTable)
{
    LoadSkills(kRows);
    LoadSkills("<SkillList><Skill Index=");
    EXPECT_TRUE(Logged("load status - fail, error ("));
    EXPECT_EQ(gMagicDamage.GetSkillDamage(5), 11);
    gMagicDamage.LoadSkillTable(dir_.File("missing.xml"));
    EXPECT_EQ(gMagicDamage.GetSkillDamage(5), 11);
}

TEST_F(SkillTable, TheSampleTableHoldsTheStartingSkillsOfEveryClass)
{
    gMagicDamage.LoadSkillTable(skilltest::SampleData("Character/Skills/SkillList.xml"));
    struct Case
    {
        int cls;
        int skill;
    };
    for (const Case& c : {Case{0, 17}, Case{0, 45}, Case{1, 44}, Case{2, 46}, Case{3, 57}, Case{4, 60}, Case{4, 74},
                          Case{5, 45}, Case{5, 57}, Case{6, 269}, Case{7, 275}, Case{0, 67}, Case{5, 71}})
    {
        EXPECT_NE(gMagicDamage.Row(c.skill).Damage, -1) << c.skill;
        EXPECT_EQ(gMagicDamage.IsClassSkill(c.cls, 0, c.skill), 1) << c.cls << "/" << c.skill;
    }
}

TEST_F(SkillTable, TheNormalBrandEndsAMasterChainAtItsOrdinarySkill)
{
    struct Case
    {
        int skill;
        int brand;
    };
    // 401 strengthens 17; 402 names none and is its own; an ordinary skill without brand gives 0; a chain of five
    // master skills is cut after four steps and gives the skill asked for.
    for (const Case& c : {Case{401, 17}, Case{402, 402}, Case{17, 0}, Case{403, 403}, Case{404, 17}, Case{800, 0xFFFF}})
        EXPECT_EQ(GetNormalBrandOfSkill(c.skill), c.brand) << c.skill;
    EXPECT_TRUE(Logged("[GetNormalBrandOfSkill] fail!!! - 403"));
}

TEST_F(SkillTable, AnItemSkillNeedsTheMasterSkillItsRequireRowNames)
{
    const char* rows = R"(<SkillRequire>
      <Skill Index="26" ItemGroup="12" ItemIndex="8" ReqIndex="26" ReqMasterSkillIndex="400" ReqMasterPoint="3"/>
      <Skill Index="-1"/>
      <Skill Index="33" ReqMasterSkillIndex="401" ReqMasterPoint="1"/>
    </SkillRequire>)";
    gMagicDamage.LoadSkillRequire(dir_.Write("SkillRequire.xml", rows));
    OBJECT_DATA& u = User(kFirstUser, "Tess", 0, 120, 120);
    u.Magic[4].Fill(400, 2);
    EXPECT_EQ(gMagicDamage.CheckSkillRequire(kFirstUser, 26), -1);
    u.Magic[4].UpdateMasterSkill(400, 3);
    EXPECT_EQ(gMagicDamage.CheckSkillRequire(kFirstUser, 26), 1);
    // The negative row ends the list before 33's row.
    EXPECT_EQ(gMagicDamage.CheckSkillRequire(kFirstUser, 33), 0);
    EXPECT_EQ(gMagicDamage.CheckSkillRequire(kTotal, 26), -1);
    EXPECT_EQ(gMagicDamage.CheckSkillRequire(kFirstUser, 800), -1);

    // A shorter file keeps the rows an earlier load put past its end.
    gMagicDamage.LoadSkillRequire(dir_.Write("SkillRequire.xml", "<SkillRequire><Skill Index=\"17\"/></SkillRequire>"));
    EXPECT_EQ(gMagicDamage.RequireRow(0).Index, 17);
    EXPECT_EQ(gMagicDamage.RequireRow(1).Index, -1);
    EXPECT_EQ(gMagicDamage.RequireRow(2).Index, 33);
}

TEST_F(SkillTable, RequireRowsPastTheTableAreLeftOutAndSaidSo)
{
    std::string rows = "<SkillRequire>";
    for (int i = 0; i < MAX_SKILL_REQUIRE + 5; ++i)
        rows += "<Skill Index=\"" + std::to_string(i % 700) + "\"/>";
    gMagicDamage.LoadSkillRequire(dir_.Write("SkillRequire.xml", rows + "</SkillRequire>"));
    EXPECT_TRUE(Logged("5 rows past the first 800 left out"));
    EXPECT_EQ(gMagicDamage.RequireRow(MAX_SKILL_REQUIRE - 1).Index, (MAX_SKILL_REQUIRE - 1) % 700);
}

TEST_F(SkillTable, EverySkillHasALevelZeroEntryAndColumnsOutsideTheTableReadNothing)
{
    CMagicInf* bolt = gMagicDamage.GetDefaultSkillEntry(17);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->m_Skill, 17);
    EXPECT_EQ(bolt->m_Level, 0);
    EXPECT_EQ(bolt->m_DamageMin, 30);
    EXPECT_EQ(gMagicDamage.GetDefaultSkillEntry(800), nullptr);
    EXPECT_EQ(gMagicDamage.GetDefaultSkillEntry(-1), nullptr);
    LoadSkills(R"(<SkillList><Skill Index="0" Damage="1" Element="3" EngravingSkillValue="4" AddDamageOpt="1"/>
      <Skill Index="9" Damage="1" Element="2" EngravingSkillValue="5" AddDamageOpt="1"/></SkillList>)");
    EXPECT_EQ(gMagicDamage.GetSkillElement(9), 2);
    EXPECT_EQ(gMagicDamage.GetSkillEngravingValue(9), 5);
    EXPECT_EQ(gMagicDamage.GetSkillAddDamageOpt(9), 1);
    for (int skill : {800, -1})
    {
        EXPECT_EQ(gMagicDamage.GetSkillElement(skill), 0);
        EXPECT_EQ(gMagicDamage.GetSkillEngravingValue(skill), 0);
        EXPECT_EQ(gMagicDamage.GetSkillAddDamageOpt(skill), 0);
        EXPECT_EQ(gMasterLevelSkillTreeSystem.IsMasterSkill(skill), -1);
    }
}
