#include "world/skills/skill_brands.h"

#include "common/log.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/data/skills/magic_damage.h"

namespace
{
constexpr int kBrandSteps = 4;
constexpr int kNoBrand = 0xFFFF;

// A master form of a weapon skill: listed only while a hand weapon carries the ordinary skill.
bool IsWeaponMasterSlotSkill(int skill)
{
    return skill >= 0 && skill < MAX_SKILL && gMagicDamage.Row(skill).UseType == 4 &&
           gMagicDamage.Row(skill).ItemSkill != 0;
}
} // namespace

int GetNormalBrandOfSkill(int skill)
{
    if (skill < 0 || skill >= MAX_SKILL)
        return kNoBrand;
    int current = skill;
    for (int step = 0; step < kBrandSteps; ++step)
    {
        const int next = current < MAX_SKILL ? static_cast<uint16_t>(gMagicDamage.Row(current).Brand) : kNoBrand;
        if (next >= MAX_SKILL || !gMagicDamage.IsMasterSkill(next))
        {
            if (next == 0)
                return gMagicDamage.IsMasterSkill(current) ? current : 0;
            return next;
        }
        current = next;
    }
    gLog.LogAdd("[GetNormalBrandOfSkill] fail!!! - %d", skill);
    return skill;
}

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
