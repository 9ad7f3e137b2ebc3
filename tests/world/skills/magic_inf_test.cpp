// Skill slots: filling with the damage of the skill table (or of a master brand), the skills that skill items
// teach, and the refusals that leave a slot as it was.
#include "skills_fixture.h"
#include "world/data/combat/master_figure_values.h"

namespace
{
using SkillSlots = SkillsTest;
} // namespace

TEST_F(SkillSlots, FillTakesTheDamageOfTheSkillOrOfItsBrand)
{
    struct Case
    {
        int skill;
        int damageMin;
        int damageMax;
    };
    // 17: 30 in the table; 26: 1; 331 has no class but a damage; 6 is absent and reads skill 0 (7); the master
    // skills 400 and 402 get 1 while the master value table is empty; 401 strengthens 17 and takes its damage.
    for (const Case& c : {Case{17, 30, 45}, Case{26, 1, 1}, Case{331, 5, 7}, Case{6, 7, 10}, Case{800, 7, 10},
                          Case{400, 1, 1}, Case{402, 1, 1}, Case{401, 30, 45}})
    {
        CMagicInf slot;
        EXPECT_EQ(slot.Fill(c.skill, 1), c.skill);
        EXPECT_EQ(slot.m_DamageMin, c.damageMin) << c.skill;
        EXPECT_EQ(slot.m_DamageMax, c.damageMax) << c.skill;
        EXPECT_EQ(slot.RollDamage(), c.damageMin) << c.skill;
    }
}

TEST_F(SkillSlots, AFilledSlotRefusesAFillAndAnEmptyOneAnUpdate)
{
    CMagicInf slot;
    ASSERT_EQ(slot.Fill(17, 2), 17);
    EXPECT_EQ(slot.Fill(26, 0), -1);
    EXPECT_EQ(slot.m_Skill, 17);
    EXPECT_EQ(slot.m_Level, 2);
    EXPECT_EQ(slot.SetFromItem(15, 0, 0), -1);
    EXPECT_TRUE(Logged("No space to add MagicInf"));

    CMagicInf empty;
    EXPECT_EQ(empty.UpdateMasterSkill(400, 3), -1);
    EXPECT_FALSE(empty.IsMagic());
    EXPECT_TRUE(Logged("[MasterSkill] [ERROR!!] Fail - Update Master Skill:400, Level:3"));
    EXPECT_EQ(empty.RollDamage(), 0);
    EXPECT_TRUE(Logged("Damage value doesn't exist (MagicInf"));

    ASSERT_EQ(slot.UpdateMasterSkill(400, 5), 400);
    EXPECT_EQ(slot.m_Level, 5);
    EXPECT_EQ(slot.m_DamageMin, 1);
}

TEST_F(SkillSlots, SkillItemsTeachTheSkillsOfTheirTable)
{
    struct Case
    {
        int group;
        int index;
        int level;
        int skill;
    };
    for (const Case& c : {Case{15, 0, 0, 1}, Case{15, 15, 0, 16}, Case{15, 16, 0, 38}, Case{15, 24, 0, 219},
                          Case{15, 25, 0, -1}, Case{15, 26, 0, 221}, Case{15, 36, 0, 268}, Case{15, 37, 0, -1},
                          Case{12, 11, 3, 33}, Case{12, 11, 0, 30}, Case{12, 7, 0, 41}, Case{12, 15, 0, -1},
                          Case{12, 289, 0, 723}, Case{12, 305, 0, 739}, Case{12, 294, 0, -1}, Case{13, 7, 0, -1},
                          Case{0, 0, 0, -1}})
        EXPECT_EQ(GetSkillNumberFromItem(c.group, c.index, c.level), c.skill)
            << c.group << "/" << c.index << "/" << c.level;
}

TEST_F(SkillSlots, AnItemThatTeachesNoSkillFillsSkillOne)
{
    CMagicInf slot;
    EXPECT_EQ(slot.SetFromItem(15, 25, 0), 1);
    EXPECT_EQ(slot.m_Skill, 1);
    CMagicInf summon;
    EXPECT_EQ(summon.SetFromItem(12, 11, 3), 33);
    EXPECT_EQ(summon.m_DamageMin, 0);
}

TEST_F(SkillSlots, TheMasterEffectClearKeepsTheValuesOutsideItsBlock)
{
    MasterFigureValues v;
    v.Defense = 4;
    v.Effect441 = 5;
    v.Effect623 = 6;
    v.Effect626 = 7;
    v.StrongMindRate = 8;
    v.Buff139Bonus = 9;
    ClearMasterSkillEffectData(v);
    EXPECT_EQ(v.Defense, 0);
    EXPECT_EQ(v.Buff139Bonus, 0);
    EXPECT_EQ(v.Effect441, 5);
    EXPECT_EQ(v.Effect623, 6);
    EXPECT_EQ(v.Effect626, 7);
    EXPECT_EQ(v.StrongMindRate, 8);
}
