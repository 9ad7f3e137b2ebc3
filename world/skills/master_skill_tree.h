#pragma once
// The master skill tree: the passive steps the statistics recalculation runs.
#include <cstdint>

struct OBJECT_DATA;
class CMagicInf;

class CMasterLevelSkillTreeSystem
{
public:
    virtual ~CMasterLevelSkillTreeSystem() = default;

    // Refreshes the effect values of the masteries of one weapon kind (-1: no item, nothing).
    void ApplyPassiveSkills(OBJECT_DATA* obj, int weaponKind);
    // true when a master skill of the user has this skill as its brand
    bool HasMasterSkillOfBrand(OBJECT_DATA* obj, int skill);
    // 1 when the target's stun resistance roll succeeds against the attacker (the attacker is sent a miss)
    int CheckStrongMindResist(OBJECT_DATA* attacker, OBJECT_DATA* target);
    // 1 when the master skill tree reports the skill as held (a weapon skill is then not added)
    int CheckSkillHeld(OBJECT_DATA* obj, int skill);
    // 1 when a learnt master skill may not be taken out of the list
    int IsSkillInUse(OBJECT_DATA* obj, int skill);
    // the damage of a master skill that a monster gets, 0 when the tree gives none
    int GetMonsterSkillDamage(int skill);
    // the value of a master value row at a level (0 outside 1 to MaxSkillLevel or rows 0-799)
    float GetMasterSkillValue(int valueId, int level) const;
    // the skill number when it is a master skill (at most 799, UseType 3 or 4), else -1
    int IsMasterSkill(int skill) const;
    // The percent a master skill raises its mana cost at a level; -1 outside 1..MaxSkillLevel or without a row.
    float GetMasterSkillManaIncrease(int level) const;
    // Carries out a master skill (both skill-use roads); 1 when it was carried out.
    int UseMasterSkill(int caster, int target, CMagicInf* skill, int combo, int x, int y, int targetPos);

    // Resets the master skills of one kind (1 passive, 2 strengthening, 3 attack/defence enhancing) or all (0)
    // and refunds their points; the number of skills reset.
    int ResetMasterSkills(int index, int treeType);

    uint16_t MaxSkillLevel = 0; // the highest master skill level
};

extern CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;

// The shared wing effect value for the wings' code, and the ride-pet defence value for code 6660.
void ApplyWingMasterValue(OBJECT_DATA* obj, int itemCode);
void ApplyPetMasterValue(OBJECT_DATA* obj, int itemCode);

// The attack damage a master skill adds along its brand chain.
float GetSkillAttackDamage(OBJECT_DATA* obj, int skill);
