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
};

extern CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;

// The shared wing effect value for the wings' code, and the ride-pet defence value for code 6660.
void ApplyWingMasterValue(OBJECT_DATA* obj, int itemCode);
void ApplyPetMasterValue(OBJECT_DATA* obj, int itemCode);
