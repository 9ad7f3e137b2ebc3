// The skill list of an object: look-up, adding under the class rule, weapon and monster skills, removal, and
// the cost and reach of a skill use.
#include "tests/world/skills/skills_fixture.h"
#include "world/base/common_server_cfg.h"
#include "world/objects/attack_checks.h"
#include "world/objects/magic_slots.h"
#include "world/objects/skill_lists.h"
#include "world/data/skills/magic_inf.h"

#include <gtest/gtest.h>

namespace
{
// Skills of the knight (class 1): 41 from the first change-up, 42 not at all; 40 and 392 need 20 energy.
constexpr const char* kListSkills = R"(<SkillList>
  <Skill Index="0" Name="Nothing" Damage="7"/>
  <Skill Index="3" Name="Claw" Damage="12"/>
  <Skill Index="17" Name="Bolt" Damage="30" ManaUsage="5" Distance="0" DarkKnight="1"/>
  <Skill Index="19" Name="Cut A" Damage="10" DarkKnight="1"/>
  <Skill Index="20" Name="Cut B" Damage="10" DarkKnight="1"/>
  <Skill Index="40" Name="Charge" Damage="50" DarkKnight="1"/>
  <Skill Index="41" Name="Later" Damage="50" DarkKnight="2"/>
  <Skill Index="42" Name="Other class" Damage="50" DarkWizard="1"/>
  <Skill Index="392" Name="Charge 2" Damage="50" DarkKnight="1"/>
</SkillList>)";

class SkillListsTest : public SkillsTest
{
protected:
    void SetUp() override
    {
        SkillsTest::SetUp();
        LoadSkills(kListSkills);
    }
    OBJECT_DATA& Player(int cls = 1)
    {
        OBJECT_DATA& u = User(kFirstUser, "mage", 0, 10, 10);
        u.Class = static_cast<uint16_t>(cls);
        u.Energy = 20;
        return u;
    }
};
} // namespace

TEST_F(SkillListsTest, SkillsGoToTheFirstFreeSlotOnceAndAreFoundThere)
{
    OBJECT_DATA& u = Player();
    EXPECT_EQ(gObjMagicAdd(&u, 40, 2), 0);
    EXPECT_EQ(gObjMagicAdd(&u, 392, 0), 1);
    EXPECT_EQ(gObjMagicAdd(&u, 40, 3), -1) << "already listed";
    EXPECT_EQ(u.MagicCount, 2);
    EXPECT_TRUE(Logged("[gObjMagicAdd] (mage) 2 - Skill:392, Level:0"));
    EXPECT_EQ(gObjFindMagic(&u, 58), &u.Magic[0]) << "58 is looked up as 40";
    EXPECT_EQ(gObjFindMagic(&u, 395), &u.Magic[1]) << "395 as 392";
    EXPECT_EQ(gObjFindMagic(&u, 41), nullptr);
    EXPECT_EQ(gObjMagicDel(&u, 40), 0);
    EXPECT_EQ(u.Magic[0].m_Skill, -1);
    EXPECT_EQ(gObjMagicDel(&u, 40), -1);
    EXPECT_EQ(gObjMagicAdd(&u, 17, 0), 0) << "the emptied slot is the first free one";
}

TEST_F(SkillListsTest, TheClassRuleHoldsForPlayersButNotForMonstersOrBots)
{
    OBJECT_DATA& player = Player(8);
    EXPECT_EQ(gObjMagicAdd(&player, 17, 0), -1) << "no class above 7";
    EXPECT_EQ(gObjMagicAdd(&Player(1), 800, 0), -1) << "no skill above 799";
    {
        const SkillRequirementCheckScope off(0);
        EXPECT_EQ(gObjMagicAdd(&Player(1), 800, 0), -1) << "the class rule does not depend on the check";
        EXPECT_EQ(gSkillRequirementCheck, 0);
    }
    EXPECT_EQ(gSkillRequirementCheck, 1) << "the scope puts the check back";
    OBJECT_DATA& knight = Player(1);
    EXPECT_EQ(gObjMagicAdd(&knight, 42, 0), -1) << "a class byte of 0";
    EXPECT_EQ(gObjMagicAdd(&knight, 41, 0), -1) << "a byte of 2 before the first change-up";
    knight.ChangeUp = 1;
    EXPECT_EQ(gObjMagicAdd(&knight, 41, 0), 0);
    knight.Energy = 19;
    EXPECT_EQ(gObjMagicAdd(&knight, 40, 0), -1) << "short of the energy";
    {
        const SkillRequirementCheckScope off(0);
        EXPECT_EQ(gObjMagicAdd(&knight, 40, 0), 1) << "the energy rule depends on the check";
    }
    OBJECT_DATA& monster = Monster(1, 9, 0, 10, 10);
    monster.Class = 9;
    EXPECT_EQ(gObjMagicAdd(&monster, 17, 0), 0);
    OBJECT_DATA& bot = Player(8);
    bot.lpUserData->IsBot = 1;
    EXPECT_EQ(gObjMagicAdd(&bot, 17, 0), 0);
}

TEST_F(SkillListsTest, WeaponSkillsLogAFullListAndASkillAlreadyThere)
{
    OBJECT_DATA& u = Player();
    EXPECT_EQ(gObjWeaponMagicAdd(&u, 19, 0), 0);
    EXPECT_TRUE(Logged("[gObjWeaponMagicAdd] (mage) 1 - Skill:19, Level:0"));
    EXPECT_EQ(gObjWeaponMagicAdd(&u, 19, 0), -1);
    EXPECT_TRUE(Logged("Same magic already exists user"));
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        u.Magic[slot].m_Skill = 100 + slot;
    EXPECT_EQ(gObjWeaponMagicAdd(&u, 20, 0), -1);
    EXPECT_TRUE(Logged("No space to add magic user"));
    OBJECT_DATA& m = Monster(1, 9, 0, 10, 10);
    m.Class = 9;
    EXPECT_EQ(gObjWeaponMagicAdd(&m, 19, 0), -1) << "the class rule holds for monsters here";
}

TEST_F(SkillListsTest, AMonsterSkillStartsAtLevelOneWithHalfAgainItsDamage)
{
    OBJECT_DATA& m = Monster(1, 9, 0, 10, 10);
    const int slot = gObjMonsterMagicAdd(&m, 3);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(m.Magic[0].m_Skill, 3);
    EXPECT_EQ(m.Magic[0].m_Level, 1);
    EXPECT_EQ(m.Magic[0].m_DamageMax, m.Magic[0].m_DamageMin + m.Magic[0].m_DamageMin / 2);
    EXPECT_EQ(m.MagicCount, 1);
}

TEST_F(SkillListsTest, ASkillCostsAtLeastOneManaAndItsReachAddsTheTolerance)
{
    OBJECT_DATA& u = Player();
    u.Mana = 10;
    ASSERT_EQ(gObjMagicAdd(&u, 17, 0), 0);
    u.ManaCostReduction = 100;
    EXPECT_EQ(gObjCalcManaAfterSkill(&u, &u.Magic[0]), 9);
    u.Mana = 0;
    EXPECT_EQ(gObjCalcManaAfterSkill(&u, &u.Magic[0]), -1);

    OBJECT_DATA& t = User(kFirstUser + 1, "t", 0, 12, 8);
    const auto saved = std::make_pair(gSkillDistanceCheck, gSkillDistanceCheckTemp);
    gSkillDistanceCheck = 1;
    gSkillDistanceCheckTemp = 2;
    EXPECT_EQ(gObjIsSkillInReach(kFirstUser, kFirstUser + 1, 17), 1);
    Place(t, 0, 13, 10);
    EXPECT_EQ(gObjIsSkillInReach(kFirstUser, kFirstUser + 1, 17), 0);
    EXPECT_TRUE(Logged("[SKILL DISTANCE CHECK] [mage][mage] Invalid Skill attacker(10, 10), defender(13, 10)"));
    EXPECT_EQ(gObjIsSkillInReach(kFirstUser, kFirstUser + 1, 40), 1) << "skills 40 and 392 always reach";
    EXPECT_EQ(gObjIsSkillInReach(kFirstUser, kFirstUser + 1, 800), 0);
    std::tie(gSkillDistanceCheck, gSkillDistanceCheckTemp) = saved;
}
