// The master skill tree from its file and scripts: the cells the positions pick, the classes of a Class element,
// the value table with its two decimals, the lookups and their bad numbers, the mana increase and the brand
// values; the tree is read at start-up only.
#include "master_fixture.h"
#include "world/app/data_load.h"
#include "world/app/load_steps.h"

namespace
{
class MasterTreeFile : public MasterSkillsTest
{
protected:
    // A data folder of the test's own with the tree file and the two scripts.
    void Write(const std::string& tree, const std::string& calc)
    {
        UseTestDataFolder();
        dir_.Write("MasterSkillTree.xml", tree);
        dir_.Write("Character/Skills/MasterSkillPoint.lua", "function Third(level) return level / 3 end\n");
        dir_.Write("Character/Skills/MasterSkillCalc.lua", calc);
    }
    void Load() { tree().LoadTree(dir_.File("MasterSkillTree.xml")); }
};

const char* kCalc = R"(
function Twice(level) return level * 2 end
function MLS_ValueInit()
  AddToMLSTable(320, "Twice", 0)
  AddToMLSTable(330, "Third", 1)
  AddToMLSTable(799, "Twice", 2)
  AddToMLSTable(800, "Twice", 0)
end
)";
} // namespace

TEST_F(MasterTreeFile, PositionsPickTheirCellAndLaterSkillsOverwriteEarlierOnes)
{
    Write(R"(<MasterSkillTree>
  <Class ID="2"><Tree Type="1">
    <Skill Index="36" ReqMinPoint="1" MaxPoint="10" MagicNumber="320"/>
    <Skill Index="0" ReqMinPoint="2" MaxPoint="10" MagicNumber="334"/>
    <Skill Index="37" ReqMinPoint="1" MaxPoint="10" MagicNumber="309"/>
    <Skill Index="1" ReqMinPoint="3" MaxPoint="10" MagicNumber="357"/>
    <Skill Index="-3" ReqMinPoint="1" MaxPoint="10" MagicNumber="330"/>
  </Tree>
  <Tree Type="3"><Skill Index="2" ReqMinPoint="1" MaxPoint="10" MagicNumber="326"/></Tree>
  </Class>
</MasterSkillTree>)",
          kCalc);
    Load();
    // 36 and 0 are both the last cell, 37 and 1 both the first: the later skill of each pair stands.
    EXPECT_EQ(tree().GetRequireMLPoint(0, 320), -1);
    EXPECT_EQ(tree().GetRequireMLPoint(0, 334), 2);
    EXPECT_EQ(tree().GetMasterSkillUIIndex(0, 334), 0);
    EXPECT_EQ(tree().GetRequireMLPoint(0, 309), -1);
    EXPECT_EQ(tree().GetRequireMLPoint(0, 357), 3);
    // A negative position or a tree type past 2 addresses no cell: the skill is left out with a line.
    EXPECT_EQ(tree().GetRequireMLPoint(0, 330), -1);
    EXPECT_EQ(tree().GetRequireMLPoint(0, 326), -1);
    EXPECT_TRUE(Logged("skill 330 left out (Tree 1, Index -3)"));
    EXPECT_TRUE(Logged("skill 326 left out (Tree 3, Index 2)"));
    EXPECT_TRUE(tree().IsSkillInTreeType(0, 357, 1));
    EXPECT_FALSE(tree().IsSkillInTreeType(0, 357, 0));
}

TEST_F(MasterTreeFile, AClassMaskFillsTheTreesOfEachOfItsClasses)
{
    struct Case
    {
        int id;
        std::vector<int> classes;
    };
    for (const Case& c : {Case{3, {0, 1}}, Case{8, {5}}, Case{16, {3}}, Case{32, {4}}, Case{192, {6, 7}},
                          Case{255, {0, 1, 2, 3, 4, 5, 6, 7}}})
    {
        Write("<MasterSkillTree><Class ID=\"" + std::to_string(c.id) +
                  "\"><Tree Type=\"0\"><Skill Index=\"1\" ReqMinPoint=\"1\" MaxPoint=\"5\" ParentSkill1=\"334\" "
                  "MagicNumber=\"320\"/></Tree></Class></MasterSkillTree>",
              kCalc);
        Load();
        for (int cls = 0; cls < 8; ++cls)
        {
            const bool filled = std::find(c.classes.begin(), c.classes.end(), cls) != c.classes.end();
            EXPECT_EQ(tree().GetMaxPointOfMasterSkill(cls, 320), filled ? 5 : -1) << c.id << " class " << cls;
            EXPECT_EQ(tree().GetParentSkill1(cls, 320), filled ? 334 : 0) << c.id << " class " << cls;
        }
    }
}

TEST_F(MasterTreeFile, TheScriptsFillTheValueTableWithTwoDecimals)
{
    Write(R"(<MasterSkillTree MaxSkillLevel="5"/>)", kCalc);
    Load();
    EXPECT_EQ(tree().MaxSkillLevel, 5);
    EXPECT_FLOAT_EQ(tree().GetMasterSkillValue(320, 4), 8.0f);
    EXPECT_FLOAT_EQ(tree().GetMasterSkillValue(330, 1), 0.33f);
    EXPECT_FLOAT_EQ(tree().GetMasterSkillValue(330, 2), 0.67f);
    // Level 0, a level past the highest and a row past the table read 0.
    EXPECT_EQ(tree().GetMasterSkillValue(320, 0), 0.0f);
    EXPECT_EQ(tree().GetMasterSkillValue(320, 6), 0.0f);
    EXPECT_EQ(tree().GetMasterSkillValue(800, 1), 0.0f);
    EXPECT_TRUE(Logged("[MasterLevelSkillTreeSystem] - Error - Wrong iSkillValueID [800] - [MasterLevelSkillTreeSystem]"));
    // Row 799 is the first of kind 2: the mana increase of each level.
    EXPECT_FLOAT_EQ(tree().GetMasterSkillManaIncrease(3), 6.0f);
    EXPECT_EQ(tree().GetMasterSkillManaIncrease(0), -1.0f);
    EXPECT_EQ(tree().GetMasterSkillManaIncrease(6), -1.0f);
}

TEST_F(MasterTreeFile, AFileWithoutARootStillRebuildsTheTableAndABrokenFileKeepsEverything)
{
    Write(R"(<MasterSkillTree MaxSkillLevel="5"><Class ID="2"><Tree Type="0">
      <Skill Index="1" ReqMinPoint="1" MaxPoint="5" MagicNumber="320"/></Tree></Class></MasterSkillTree>)",
          kCalc);
    Load();
    dir_.Write("MasterSkillTree.xml", "<MasterSkillTree><Class");
    Load();
    EXPECT_TRUE(Logged("[MasterLevelSkillTreeSystem] - Can't Load "));
    EXPECT_EQ(tree().GetRequireMLPoint(0, 320), 1);
    EXPECT_EQ(tree().MaxSkillLevel, 5);

    dir_.Write("MasterSkillTree.xml", "<Other/>");
    Load();
    EXPECT_EQ(tree().MaxSkillLevel, 20);
    EXPECT_EQ(tree().GetRequireMLPoint(0, 320), -1);
    EXPECT_FLOAT_EQ(tree().GetMasterSkillValue(320, 20), 40.0f);
}

TEST_F(MasterSkillsTest, LookupsRefuseClassesPastSevenAndSkillsPastTheTable)
{
    Cell(1, 0, 1, 320, 1, 5);
    struct Case
    {
        int cls;
        int skill;
        const char* line;
    };
    // 800 is one past the table's last number: it is refused like any number above it.
    for (const Case& c : {Case{8, 320, "[MasterLevelSkillTreeSystem] GetRequireMLPoint - Invalid Class Code  : 8"},
                          Case{1, 800, "[MasterLevelSkillTreeSystem] GetRequireMLPoint - Invalid Skill Code  : 800"},
                          Case{1, -1, "[MasterLevelSkillTreeSystem] GetRequireMLPoint - Invalid Skill Code  : -1"}})
    {
        EXPECT_EQ(tree().GetRequireMLPoint(c.cls, c.skill), -1);
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    EXPECT_EQ(tree().GetMaxPointOfMasterSkill(1, 800), -1);
    EXPECT_TRUE(Logged("GetMaxPointOfMasterSkill - Invalid Skill Code  : 800"));
    EXPECT_EQ(tree().GetMasterSkillUIIndex(1, 800), -1);
    EXPECT_TRUE(Logged("GetMasterSkillUIIndex - Invalid Skill Code : 800"));
    EXPECT_EQ(tree().GetParentSkill1(9, 320), 0);
    EXPECT_EQ(tree().CheckPreviousRankSkill(nullptr, 800), -1);
    // An empty cell is no skill 0.
    EXPECT_EQ(tree().GetRequireMLPoint(1, 0), -1);
    EXPECT_EQ(tree().GetRequireMLPoint(1, 320), 1);
    EXPECT_EQ(tree().IsMasterSkill(320), 320);
    EXPECT_EQ(tree().IsMasterSkill(17), -1);
    EXPECT_EQ(tree().IsMasterSkill(800), -1);
}

TEST_F(MasterSkillsTest, BrandValuesFollowTheChainToAHeldMasterSkill)
{
    OBJECT_DATA& u = Master(kFirstUser, 1);
    Row(356, 3, 1);
    Row(360, 10, 1);
    Hold(u, 356, 4);
    // 363 -> 360 -> 356: two steps land on 356, held at level 4.
    EXPECT_FLOAT_EQ(tree().GetBrandSkillValue(&u, 363, 2), 6.0f);
    EXPECT_EQ(tree().GetBrandSkillValue(&u, 363, 1), 0.0f); // 360 is not held
    // Past 356 the brand is the ordinary 48: no master skill, no value.
    EXPECT_EQ(tree().GetBrandSkillValue(&u, 363, 3), 0.0f);
    EXPECT_EQ(tree().GetSkillLevel(&u, 356), 4);
    EXPECT_EQ(tree().GetSkillLevel(&u, 360), -1);
    EXPECT_TRUE(tree().HasMasterSkillOfBrand(&u, 48));
    EXPECT_FALSE(tree().HasMasterSkillOfBrand(&u, 356));
}

TEST_F(MasterSkillsTest, TheTreeIsReadAtStartUpOnly)
{
    EXPECT_TRUE(AtStartUpOnly());
    {
        ReloadScope reload;
        EXPECT_FALSE(AtStartUpOnly());
    }
    const auto steps = LoadServerDataSteps();
    const auto step = std::find_if(steps.begin(), steps.end(), [](const LoadStep& s) {
        return std::string(s.name) == "CMasterLevelSkillTreeSystem::LoadTree";
    });
    ASSERT_NE(step, steps.end());
    EXPECT_EQ(step->when, &AtStartUpOnly);
}
