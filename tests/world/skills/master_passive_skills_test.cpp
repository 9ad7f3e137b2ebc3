// What learned master skills leave on their owner: the effect values of learning and restoring, and what the
// recalculation makes of them; the weapon, wing and pet refreshes; the attack bonus along a brand chain; the
// strong mind; the weapon-bound skills in the client's list; and the master skill reset.
#include "master_fixture.h"
#include "world/combat/calc_character.h"
#include "world/data/items/item.h"
#include "world/skills/master_skill_effects.h"
#include "world/skills/skill_brands.h"

namespace
{
// Positions of the weapon-bound values, in the order of the recalculation's master weapon pass.
constexpr int kWeaponSword348 = 0;
constexpr int kWeaponShield399 = 5;
constexpr int kWeaponShield437 = 6;
constexpr int kWeaponMount510 = 32;

class MasterPassive : public MasterSkillsTest
{
protected:
    void SetUp() override
    {
        MasterSkillsTest::SetUp();
        for (int id : {320, 334, 348, 399, 437, 412, 478, 510, 627, 628, 303, 330, 509})
            Row(id, 10, 1);
        Row(320, 2.75f, 1);
    }
    OBJECT_DATA& Knight() { return Master(kFirstUser, 1, "Tess"); }
    void Recalculate(OBJECT_DATA& u) { gObjCalCharacter.Recalculate(u.m_Index); }
};
} // namespace

TEST_F(MasterPassive, AnEffectValueHoldsTheValueOfTheLastLevelNotASum)
{
    OBJECT_DATA& u = Knight();
    struct Step
    {
        int level;
        int bonus;
    };
    // Row 320 gives 2.75, 3.75, ... a level; the strength bonus is an integer row: the value truncated.
    for (const Step& s : {Step{1, 2}, Step{3, 4}, Step{4, 5}})
    {
        tree().ApplyMasterSkillValue(&u, 320, s.level);
        EXPECT_EQ(u.MasterStrengthBonus, s.bonus) << s.level;
    }
    // The recalculation adds it to the added strength, once.
    Recalculate(u);
    const int added = u.AddStrength;
    tree().ApplyMasterSkillValue(&u, 320, 1);
    EXPECT_EQ(u.AddStrength, added - 3);
}

TEST_F(MasterPassive, LearnedPassivesRaiseTheFiguresTheirReadersUse)
{
    OBJECT_DATA& u = Knight();
    Recalculate(u);
    const int addLife = u.AddLife;
    tree().ApplyMasterSkillValue(&u, 334, 5); // 14 more life
    EXPECT_FLOAT_EQ(u.MasterEffects.Life, 14.0f);
    EXPECT_EQ(u.AddLife, addLife + 14);

    tree().ApplyMasterSkillValue(&u, 303, 2);
    EXPECT_FLOAT_EQ(u.MasterEffects.Effect303, 11.0f);
    EXPECT_FLOAT_EQ(u.ManaRegenPercentBonus, 11.0f);

    tree().ApplyMasterSkillValue(&u, 627, 20);
    EXPECT_EQ(u.MasterEffects.StrongMindRate, 29);

    // The per-hit life gain is left alone by the recalculation that follows.
    tree().ApplyMasterSkillValue(&u, 628, 1);
    EXPECT_FLOAT_EQ(u.StatLifeGainPerHit, 10.0f);
    Recalculate(u);
    EXPECT_FLOAT_EQ(u.StatLifeGainPerHit, 10.0f);
}

TEST_F(MasterPassive, NoValueForTooLittleStrengthAndNoRowForAnActiveSkill)
{
    std::string xml = mastertest::kSkillXml;
    const std::string row = "<Skill Index=\"334\"";
    xml.replace(xml.find(row), row.size(), row + " ReqStrength=\"500\"");
    LoadSkills(xml);
    OBJECT_DATA& u = Knight();
    tree().ApplyMasterSkillValue(&u, 334, 5);
    EXPECT_EQ(u.MasterEffects.Life, 0.0f);
    EXPECT_FALSE(HasMasterSkillEffect(330));
    EXPECT_TRUE(HasMasterSkillEffect(320));
    // The rows of the rechecks are written by them alone.
    EXPECT_FALSE(StoreMasterSkillEffect(u, 437, 5.0f, 1));
    EXPECT_TRUE(StoreMasterSkillEffect(u, 437, 5.0f, 1, true));
}

TEST_F(MasterPassive, AWeaponKindRefreshesItsMasteriesAndAShieldTheFirstOfItsGroup)
{
    OBJECT_DATA& u = Knight();
    Hold(u, 399, 2); // the lower slot
    Hold(u, 437, 3);
    Hold(u, 348, 5);
    tree().ApplyPassiveSkills(&u, 0);
    EXPECT_FLOAT_EQ(u.MasterEffects.WeaponValues[kWeaponSword348], 14.0f);
    EXPECT_EQ(u.MasterEffects.WeaponValues[kWeaponShield399], 0.0f);
    tree().ApplyPassiveSkills(&u, 6);
    EXPECT_FLOAT_EQ(u.MasterEffects.WeaponValues[kWeaponShield399], 11.0f);
    EXPECT_EQ(u.MasterEffects.WeaponValues[kWeaponShield437], 0.0f);
    // No item: nothing.
    u.MasterEffects.WeaponValues[kWeaponSword348] = 0;
    tree().ApplyPassiveSkills(&u, -1);
    EXPECT_EQ(u.MasterEffects.WeaponValues[kWeaponSword348], 0.0f);
}

TEST_F(MasterPassive, WingsAndTheRiddenPetRefreshTheirOwnSkill)
{
    OBJECT_DATA& u = Knight();
    Hold(u, 412, 1);
    Hold(u, 478, 4);
    Hold(u, 510, 2);
    ApplyWingMasterValue(&u, 6183);
    EXPECT_FLOAT_EQ(u.MasterEffects.Wing, 13.0f);
    ApplyWingMasterValue(&u, 6182);
    EXPECT_FLOAT_EQ(u.MasterEffects.Wing, 10.0f);
    ApplyWingMasterValue(&u, 6185);
    EXPECT_FLOAT_EQ(u.MasterEffects.Wing, 10.0f);
    ApplyPetMasterValue(&u, 6661);
    EXPECT_EQ(u.MasterEffects.WeaponValues[kWeaponMount510], 0.0f);
    ApplyPetMasterValue(&u, 6660);
    EXPECT_FLOAT_EQ(u.MasterEffects.WeaponValues[kWeaponMount510], 11.0f);
}

TEST_F(MasterPassive, TheAttackBonusFollowsTheBrandChainToARowOfAttack)
{
    OBJECT_DATA& u = Knight();
    Row(330, 10, 1, MASTER_VALUE_KIND_ATTACK);
    Row(520, 50, 0, MASTER_VALUE_KIND_ATTACK);
    Row(521, 7, 1, MASTER_VALUE_KIND_ATTACK);
    Hold(u, 330, 3);
    Hold(u, 521, 2);
    EXPECT_FLOAT_EQ(GetSkillAttackDamage(&u, 330), 12.0f);
    // 520's own attack row does not count: the walk goes on to its brand 521.
    EXPECT_FLOAT_EQ(GetSkillAttackDamage(&u, 520), 8.0f);
    EXPECT_EQ(GetSkillAttackDamage(&u, 17), 0.0f);
    // Three links without a row of attack: the line and nothing.
    EXPECT_EQ(GetSkillAttackDamage(&u, 522), 0.0f);
    EXPECT_TRUE(Logged("[GetSkillAttackDamage] fail!!! - 522"));
}

TEST_F(MasterPassive, AStrongMindOfAHundredAlwaysResists)
{
    OBJECT_DATA& k = Knight();
    OBJECT_DATA& t = Master(kFirstUser + 1, 1, "Iron");
    t.MasterEffects.StrongMindRate = 100;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(tree().CheckStrongMindResist(&k, &t), 1);
    const auto damage = FramesTo(kFirstUser, 0xC1, 0xDF);
    ASSERT_FALSE(damage.empty());
    EXPECT_TRUE(Logged("[MSRenewal][StrongMind][Iron][Iron][class : 1] Resist Stun Value : [100]"));
    t.MasterEffects.StrongMindRate = 0;
    EXPECT_EQ(tree().CheckStrongMindResist(&k, &t), 0);
}

TEST_F(MasterPassive, AWeaponBoundMasterSkillShowsOnlyWhileItsWeaponIsInHand)
{
    OBJECT_DATA& u = Master(kFirstUser, 4, "Lord");
    CMagicInf& slot = Hold(u, 509, 4);
    const int position = static_cast<int>(&slot - u.Magic);
    EXPECT_FALSE(tree().IsWeaponMasterSkillListed(&u, position));
    CItem& sword = u.pInventory[0];
    sword.m_Code = 5;
    sword.m_SpecialOption[0] = 60;
    EXPECT_TRUE(tree().IsWeaponMasterSkillListed(&u, position));
    EXPECT_TRUE(gObjIsSkillUsableByWeapon(&u, 17));

    // Putting the weapon on shows the master form instead; taking it off deletes it from the list.
    ClearSent();
    EXPECT_TRUE(tree().ShowWeaponMasterSkill(&u, 60));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0xF3).size(), 1u);
    EXPECT_TRUE(tree().HasWeaponMasterSkill(&u, 60));
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0xF3).size(), 2u);
    EXPECT_FALSE(tree().ShowWeaponMasterSkill(&u, 17));
}

TEST_F(MasterPassive, AResetRefundsTheLevelsOfItsTreesAndClosesToTheCharacterList)
{
    Cell(1, 0, 1, 320);
    Cell(1, 1, 1, 356);
    Cell(4, 2, 1, 509);
    struct Case
    {
        int treeType;
        int refund;
        bool keeps320;
        bool keeps356;
    };
    for (const Case& c : {Case{0, 7, false, false}, Case{1, 3, false, true}, Case{2, 4, true, false}})
    {
        OBJECT_DATA& u = Knight();
        Hold(u, 48, 0);
        Hold(u, 320, 3);
        Hold(u, 356, 4);
        tree().ApplyMasterSkillValue(&u, 320, 3);
        const int points = u.mlPoint;
        tree().ResetMasterSkills(kFirstUser, c.treeType);
        EXPECT_EQ(u.mlPoint, points + c.refund) << c.treeType;
        EXPECT_EQ(tree().GetSkillLevel(&u, 320) >= 0, c.keeps320) << c.treeType;
        EXPECT_EQ(tree().GetSkillLevel(&u, 356) >= 0, c.keeps356) << c.treeType;
        EXPECT_EQ(u.MasterStrengthBonus, c.keeps320 ? 4 : 0) << c.treeType;
        EXPECT_EQ(u.CloseType, CLOSE_TYPE_CHARACTER_SELECT) << c.treeType;
        EXPECT_GT(u.CloseCount, 0) << c.treeType;
        EXPECT_TRUE(Logged("[Tess][Tess] Master Skill Reset (TreeType: " + std::to_string(c.treeType) + ")"));
    }
}

TEST_F(MasterPassive, AResetGivesAWeaponSkillBackAtTheLevelOfItsItem)
{
    Cell(4, 2, 1, 509);
    OBJECT_DATA& u = Master(kFirstUser, 4, "Lord");
    CMagicInf& slot = Hold(u, 509, 6);
    CItem& sword = u.pInventory[0];
    sword.m_Code = 5;
    sword.m_Level = 7;
    sword.m_SpecialOption[0] = 60;
    const int points = u.mlPoint;
    tree().ResetMasterSkills(kFirstUser, 3);
    EXPECT_EQ(slot.m_Skill, 60);
    EXPECT_EQ(slot.m_Level, 7);
    EXPECT_EQ(u.mlPoint, points + 6);
}

TEST_F(MasterPassive, AResetWhoseCloseIsRefusedStillTakesTheEffectsAway)
{
    Cell(1, 0, 1, 320);
    OBJECT_DATA& u = Knight();
    Hold(u, 320, 3);
    u.MasterPointsSpent = 3;
    tree().ApplyMasterSkillValue(&u, 320, 3);
    ASSERT_EQ(u.MasterStrengthBonus, 4);
    u.LastFightTick = Now(); // a fight a moment ago: the close is refused
    tree().ResetMasterSkills(kFirstUser, 0);
    EXPECT_LE(u.CloseCount, 0);
    EXPECT_EQ(u.MasterStrengthBonus, 0);
    EXPECT_EQ(u.MasterPointsSpent, 0);
    EXPECT_EQ(u.mlPoint, 33);
}
