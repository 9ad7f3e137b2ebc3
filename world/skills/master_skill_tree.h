#pragma once
// The master skill tree: the passive steps the statistics recalculation runs, the master value table and
// the master skill use.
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

    // The value of a master value row (0-799) at a level 1..MaxSkillLevel; 0 otherwise.
    float GetMasterSkillValue(int valueId, int level);
    // The percent a master skill raises its mana cost at a level; -1 outside 1..MaxSkillLevel or without a row.
    float GetMasterSkillManaIncrease(int level);
    // Carries out a master skill (both skill-use roads); 1 when it was carried out.
    int UseMasterSkill(int caster, int target, CMagicInf* skill, int combo, int x, int y, int targetPos);
};

extern CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;

// The shared wing effect value for the wings' code, and the ride-pet defence value for code 6660.
void ApplyWingMasterValue(OBJECT_DATA* obj, int itemCode);
void ApplyPetMasterValue(OBJECT_DATA* obj, int itemCode);
