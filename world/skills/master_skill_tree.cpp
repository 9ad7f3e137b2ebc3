#include "world/skills/master_skill_tree.h"

#include "world/objects/object_data.h"
#include "world/skills/magic_damage.h"

CMasterLevelSkillTreeSystem gMasterLevelSkillTreeSystem;

void CMasterLevelSkillTreeSystem::ApplyPassiveSkills(OBJECT_DATA* /*obj*/, int /*weaponKind*/)
{
    // TODO(build): the weapon masteries of the skill slots and their effect values (skills subsystem)
}

void ApplyWingMasterValue(OBJECT_DATA* /*obj*/, int /*itemCode*/)
{
    // TODO(build): the wing skills 324, 377, 412, 478, 507, 447, 550, 686 and their effect value (skills subsystem)
}

void ApplyPetMasterValue(OBJECT_DATA* /*obj*/, int /*itemCode*/)
{
    // TODO(build): skill 510 and RidePetDefenseValue for code 6660 (skills subsystem)
}

bool CMasterLevelSkillTreeSystem::HasMasterSkillOfBrand(OBJECT_DATA* /*obj*/, int /*skill*/)
{
    // TODO(build): the brands of the master skills (skills subsystem).
    return false;
}

int CMasterLevelSkillTreeSystem::IsMasterSkill(int skill) const
{
    return gMagicDamage.IsMasterSkill(skill) ? skill : -1;
}
