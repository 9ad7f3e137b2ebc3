#include "world/objects/skill_lists.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"

int32_t gSkillRequirementCheck = 1;

namespace
{
constexpr const char* kSource = "user";
constexpr int kMaxSkill = 799;
constexpr int kMaxClass = 7;

bool IsSkillNumber(int skill)
{
    return skill >= 0 && skill <= kMaxSkill;
}

bool IsPlayerNotBot(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && !gObjIsBot(&o);
}

// The energy a skill needs is there (the energy added by items counts).
bool MeetsEnergy(const OBJECT_DATA& o, int skill)
{
    const int needed = gMagicDamage.GetRequireEnergy(skill);
    return needed >= 0 && needed <= o.Energy + o.AddEnergy;
}

// The class byte of the skill table: 0 not for the class, n >= 2 from change-up n - 1.
bool ClassMayUse(const OBJECT_DATA& o, int skill)
{
    if (!IsSkillNumber(skill) || o.Class > kMaxClass)
        return false;
    const int rule = gMagicDamage.GetClassRequirement(skill, o.Class);
    return rule != 0 && !(rule >= 2 && o.ChangeUp < rule - 1);
}

int FindSlot(const OBJECT_DATA& o, int skill)
{
    if (o.Magic == nullptr)
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (o.Magic[slot].m_Skill == skill)
            return slot;
    return -1;
}

int FirstEmptySlot(const OBJECT_DATA& o)
{
    if (o.Magic == nullptr)
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (!o.Magic[slot].IsMagic())
            return slot;
    return -1;
}
} // namespace

SkillRequirementCheckScope::SkillRequirementCheckScope(int32_t value) : previous_(gSkillRequirementCheck)
{
    gSkillRequirementCheck = value;
}

SkillRequirementCheckScope::~SkillRequirementCheckScope()
{
    gSkillRequirementCheck = previous_;
}

CMagicInf* gObjFindMagic(OBJECT_DATA* lpObj, int skill)
{
    if (lpObj == nullptr)
        return nullptr;
    if (skill == 58)
        skill = 40;
    else if (skill == 395)
        skill = 392;
    const int slot = FindSlot(*lpObj, skill);
    return slot >= 0 ? &lpObj->Magic[slot] : nullptr;
}

int gObjMagicAdd(OBJECT_DATA* lpObj, int skill, int level)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr)
        return -1;
    OBJECT_DATA& o = *lpObj;
    const bool player = IsPlayerNotBot(o);
    if (gSkillRequirementCheck == 1 && player && (!IsSkillNumber(skill) || !MeetsEnergy(o, skill)))
        return -1;
    if (player && !ClassMayUse(o, skill))
        return -1;
    if (gMomentHasMasterSkillOfBrand.Ask(&o, skill).value_or(false) || FindSlot(o, skill) >= 0)
        return -1;
    const int slot = FirstEmptySlot(o);
    if (slot < 0 || o.Magic[slot].Fill(skill, level) < 0)
        return -1;
    ++o.MagicCount;
    gLog.LogAdd("[gObjMagicAdd] (%s) %d - Skill:%d, Level:%d", o.Name, o.MagicCount, skill, level);
    return slot;
}

int gObjWeaponMagicAdd(OBJECT_DATA* lpObj, int skill, int level)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr)
        return -1;
    OBJECT_DATA& o = *lpObj;
    if (!ClassMayUse(o, skill) || gMomentShowWeaponMasterSkill.Ask(&o, skill).value_or(false))
        return -1;
    const int slot = FirstEmptySlot(o);
    if (slot < 0)
    {
        gLog.LogAdd("No space to add magic %s %d", kSource, __LINE__);
        return -1;
    }
    if (FindSlot(o, skill) >= 0 || o.Magic[slot].Fill(skill, level) < 0)
    {
        gLog.LogAdd("Same magic already exists %s %d", kSource, __LINE__);
        return -1;
    }
    ++o.MagicCount;
    gLog.LogAdd("[gObjWeaponMagicAdd] (%s) %d - Skill:%d, Level:%d", o.Name, o.MagicCount, skill, level);
    return slot;
}

int gObjMagicAddFromItem(OBJECT_DATA* lpObj, int itemGroup, int itemIndex, int itemLevel, int& skill)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr)
        return -1;
    OBJECT_DATA& o = *lpObj;
    const int learnt = GetSkillNumberFromItem(itemGroup, itemIndex, itemLevel);
    if (!IsSkillNumber(learnt))
        return -1;
    if (gSkillRequirementCheck == 1 && !MeetsEnergy(o, learnt))
        return -1;
    const int command = gMagicDamage.GetReqCommand(learnt);
    if (command < 0 || command > o.Leadership + o.AddLeadership)
        return -1;
    if (o.Class > kMaxClass || gMagicDamage.IsClassSkill(o.Class, o.ChangeUp, learnt) < 1 ||
        gMomentHasMasterSkillOfBrand.Ask(&o, learnt).value_or(false) ||
        gMagicDamage.CheckSkillRequire(o.m_Index, learnt) < 0 || FindSlot(o, learnt) >= 0)
        return -1;
    const int slot = FirstEmptySlot(o);
    if (slot < 0 || o.Magic[slot].SetFromItem(itemGroup, itemIndex, itemLevel) < 0)
        return -1;
    ++o.MagicCount;
    skill = learnt;
    return slot;
}

int gObjMonsterMagicAdd(OBJECT_DATA* lpObj, int skill)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr)
        return -1;
    OBJECT_DATA& o = *lpObj;
    const int slot = FirstEmptySlot(o);
    if (slot < 0)
    {
        gLog.LogAdd("No space to add magic %s %d", kSource, __LINE__);
        return -1;
    }
    int damage = 0;
    if (gMagicDamage.IsMasterSkill(skill))
    {
        damage = gMomentMonsterMasterSkillDamage.Ask(skill).value_or(0);
        if (damage == 0)
            damage = 1;
    }
    else
        damage = gMagicDamage.GetSkillDamage(IsSkillNumber(skill) ? skill : 0);
    CMagicInf& magic = o.Magic[slot];
    magic.m_Skill = skill;
    magic.m_Level = 1;
    magic.m_DamageMin = damage;
    magic.m_DamageMax = damage + damage / 2;
    ++o.MagicCount;
    return slot;
}

int gObjMagicDel(OBJECT_DATA* lpObj, int skill)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr)
        return -1;
    if (gMomentHasWeaponMasterSkill.Ask(lpObj, skill).value_or(false))
        return -1;
    const int slot = FindSlot(*lpObj, skill);
    if (slot < 0)
        return -1;
    lpObj->Magic[slot].m_Skill = -1;
    lpObj->Magic[slot].m_Level = 0;
    return slot;
}
