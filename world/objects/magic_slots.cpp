#include "world/objects/magic_slots.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/object_data.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>

CMagicInf* gObjGetMagicSlot(OBJECT_DATA* lpObj, int position)
{
    if (position < 0 || position >= MAX_MAGIC)
    {
        gLog.LogAdd("Number of magic exceeds (%s %d)", __FILE__, __LINE__);
        return nullptr;
    }
    if (lpObj == nullptr || lpObj->Magic == nullptr || !lpObj->Magic[position].IsMagic())
        return nullptr;
    return &lpObj->Magic[position];
}

int gObjCalcManaAfterSkill(OBJECT_DATA* lpObj, const CMagicInf* skill)
{
    if (lpObj == nullptr || skill == nullptr || lpObj->Type != OBJ_USER)
        return 0;
    const int number = skill->m_Skill > 799 ? 0 : skill->m_Skill;
    double cost = gMagicDamage.GetSkillMana(number);
    if (gMagicDamage.IsMasterSkill(number))
        cost += cost * gMomentMasterManaIncrease.Ask(skill->m_Level).value_or(0.0f) / 100.0;
    cost -= cost * lpObj->ManaCostReduction / 100.0;
    const int whole = std::max(1, static_cast<int>(cost));
    const int left = static_cast<int>(lpObj->Mana) - whole;
    return left < 0 ? -1 : left;
}

int gObjCalcStaminaAfterSkill(OBJECT_DATA* lpObj, const CMagicInf* skill)
{
    if (lpObj == nullptr || skill == nullptr || lpObj->Type != OBJ_USER)
        return 0;
    const int base = skill->m_Skill > 799 ? 0 : gMagicDamage.GetSkillBP(skill->m_Skill);
    const int cost = lpObj->BPCostIncrease != 0 ? base + base * lpObj->BPCostIncrease / 100 : base;
    const int left = lpObj->BP - cost;
    return left < 0 ? -1 : left;
}
