#pragma once
// The master skill tree: the passive steps the statistics recalculation runs.
struct OBJECT_DATA;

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
    // the percent by which a master skill's mana cost grows at the level
    int GetSkillCostPercent(int skill, int level);
    // the damage of a master skill that a monster gets, 0 when the tree gives none
    int GetMonsterSkillDamage(int skill);
};

extern CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;

// The shared wing effect value for the wings' code, and the ride-pet defence value for code 6660.
void ApplyWingMasterValue(OBJECT_DATA* obj, int itemCode);
void ApplyPetMasterValue(OBJECT_DATA* obj, int itemCode);
