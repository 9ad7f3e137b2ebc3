#include "world/skills/skill_brands.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/data/skills/magic_damage.h"

namespace
{
// A master form of a weapon skill: listed only while a hand weapon carries the ordinary skill.
bool IsWeaponMasterSlotSkill(int skill)
{
    return skill >= 0 && skill < MAX_SKILL && gMagicDamage.Row(skill).UseType == 4 &&
           gMagicDamage.Row(skill).ItemSkill != 0;
}
} // namespace

bool gObjIsSkillUsableByWeapon(OBJECT_DATA* lpObj, int skill)
{
    if (lpObj == nullptr || !IsWeaponMasterSlotSkill(skill))
        return true;
    if (lpObj->pInventory == nullptr)
        return false;
    const int normal = GetNormalBrandOfSkill(skill);
    for (int position : {1, 0})
    {
        const CItem& item = lpObj->pInventory[position];
        if (item.IsItem() && GetItemSkill(item) == normal)
            return true;
    }
    return false;
}

int GetItemSkill(const CItem& item)
{
    return item.IsItem() ? item.m_SpecialOption[0] : 0;
}
