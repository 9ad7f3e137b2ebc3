#include "world/skills/skill_brands.h"

bool gObjIsSkillUsableByWeapon(OBJECT_DATA* /*lpObj*/, int /*skill*/)
{
    // TODO(build): the weapon skill rule comes with the skills subsystem.
    return true;
}

int GetNormalBrandOfSkill(int skill)
{
    // TODO(build): the brands of item skills come with the skills subsystem.
    return skill;
}

int GetItemSkill(const CItem& /*item*/)
{
    // TODO(build): the skill of an item comes with the skills subsystem.
    return 0;
}
