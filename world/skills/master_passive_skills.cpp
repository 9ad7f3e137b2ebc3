// What the master skill tree does with learned skills besides their effect values: the weapon, wing and pet
// refreshes of each recalculation, the attack bonus along a brand chain, the strong-mind roll, the weapon-bound
// master skills in the client's list, and the master skill reset.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_effects.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_brands.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace
{
constexpr int kStrongMindDamageType = 7;
constexpr int kRidePetCode = 6660;
constexpr int kRidePetSkill = 510;
constexpr int kNoAnswerSkill = 520;
constexpr int kBrandWalk = 3;

// The skills refreshed for a weapon kind: each group refreshes the first slot holding one of its skills.
struct KindGroups
{
    int kind;
    std::array<std::array<int16_t, 4>, 4> groups; // 0 ends a group; an empty group ends the row
};
constexpr KindGroups kWeaponKinds[] = {
    {0, {{{348}, {352}}}},
    {1, {{{349}, {353}}}},
    {2, {{{350}, {354}}}},
    {3, {{{351}, {355}}}},
    {4, {{{397}, {400}}}},
    {5, {{{398}, {401}}}},
    {6, {{{399, 437, 528, 704}, {402, 440, 532, 707}}}},
    {7, {{{435}, {438}}}},
    {8, {{{436}, {439}}}},
    {9, {{{465}, {467}}}},
    {10, {{{466}, {468}}}},
    {11, {{{527}, {529}, {531}, {533}}}},
    {12, {{{568}, {571}}}},
};

struct WingSkill
{
    int code;
    int skill;
};
constexpr WingSkill kWingSkills[] = {{6180, 324}, {6181, 377}, {6182, 412}, {6183, 478},
                                     {6184, 507}, {6187, 447}, {6194, 550}, {6414, 686}};

// The slot holding one of the skills, the lowest slot first.
CMagicInf* FirstSlotOf(OBJECT_DATA& obj, const std::array<int16_t, 4>& skills)
{
    if (obj.Magic == nullptr)
        return nullptr;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        CMagicInf& m = obj.Magic[slot];
        if (m.IsMagic() && m.m_Skill > 0 && std::find(skills.begin(), skills.end(), m.m_Skill) != skills.end())
            return &m;
    }
    return nullptr;
}

// A held skill's value stored into its effect value by a recheck.
void Refresh(OBJECT_DATA& obj, const CMagicInf& slot)
{
    const float value = gMasterLevelSkillTreeSystem.GetSkillValueAt(slot.m_Skill, slot.m_Level);
    StoreMasterSkillEffect(obj, slot.m_Skill, value, slot.m_Level, true);
}

CMagicInf* HeldSlot(OBJECT_DATA& obj, int skill)
{
    return FirstSlotOf(obj, {static_cast<int16_t>(skill)});
}

// Whether any master skill of the object names this one as its brand (the chain goes on past it).
bool HasFollower(OBJECT_DATA& obj, int skill)
{
    return gMasterLevelSkillTreeSystem.HasMasterSkillOfBrand(&obj, skill);
}

// The first slot whose master skill's ordinary form is the weapon skill and that ends its chain; the position.
int LastLinkOfWeaponSkill(OBJECT_DATA& obj, int weaponSkill, bool needItemSkill)
{
    if (obj.Magic == nullptr || weaponSkill <= 0)
        return -1;
    if (needItemSkill && (weaponSkill >= MAX_SKILL || gMagicDamage.Row(weaponSkill).ItemSkill == 0))
        return -1;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = obj.Magic[slot];
        const int s = m.m_Skill;
        if (s <= 0 || gMasterLevelSkillTreeSystem.IsMasterSkill(s) < 0 || GetNormalBrandOfSkill(s) != weaponSkill)
            continue;
        if (!HasFollower(obj, s))
            return slot;
    }
    return -1;
}

// The level of the hand item that carries the skill: slot 1 first, then slot 0; 0 when neither does.
int CarryingItemLevel(OBJECT_DATA& obj, int skill)
{
    if (obj.pInventory == nullptr)
        return 0;
    for (int position : {1, 0})
    {
        const CItem& item = obj.pInventory[position];
        if (item.IsItem() && GetItemSkill(item) == skill)
            return item.m_Level;
    }
    return 0;
}
} // namespace

void CMasterLevelSkillTreeSystem::ApplyPassiveSkills(OBJECT_DATA* obj, int weaponKind)
{
    if (obj == nullptr)
        return;
    for (const KindGroups& row : kWeaponKinds)
    {
        if (row.kind != weaponKind)
            continue;
        for (const auto& group : row.groups)
        {
            if (group[0] == 0)
                break;
            if (const CMagicInf* slot = FirstSlotOf(*obj, group))
                Refresh(*obj, *slot);
        }
    }
    SyncWeaponBoundMirrors(*obj);
}

void ApplyWingMasterValue(OBJECT_DATA* obj, int itemCode)
{
    if (obj == nullptr)
        return;
    for (const WingSkill& w : kWingSkills)
    {
        if (w.code != itemCode)
            continue;
        if (const CMagicInf* slot = HeldSlot(*obj, w.skill))
            Refresh(*obj, *slot);
        return;
    }
}

void ApplyPetMasterValue(OBJECT_DATA* obj, int itemCode)
{
    if (obj == nullptr || itemCode != kRidePetCode)
        return;
    if (const CMagicInf* slot = HeldSlot(*obj, kRidePetSkill))
        Refresh(*obj, *slot);
}

float GetSkillAttackDamage(OBJECT_DATA* obj, int skill)
{
    CMasterLevelSkillTreeSystem& tree = gMasterLevelSkillTreeSystem;
    if (obj == nullptr || tree.IsMasterSkill(skill) < 0)
        return 0.0f;
    const int group = gMagicDamage.Row(skill).Group;
    int current = skill;
    int answer = -1;
    for (int step = 0; step < kBrandWalk; ++step)
    {
        if (tree.IsMasterSkill(current) < 0 || gMagicDamage.Row(current).Group != group)
            return 0.0f;
        const MasterSkillValueRow* row = tree.ValueRow(gMagicDamage.GetSkillDamage(current));
        if (row != nullptr && row->Kind == MASTER_VALUE_KIND_ATTACK && current != kNoAnswerSkill)
        {
            answer = current;
            break;
        }
        current = gMagicDamage.Row(current).Brand;
    }
    if (answer < 0)
    {
        gLog.LogAdd("[GetSkillAttackDamage] fail!!! - %d", skill);
        return 0.0f;
    }
    const CMagicInf* slot = HeldSlot(*obj, answer);
    return slot != nullptr ? tree.GetSkillValueAt(answer, slot->m_Level) : 0.0f;
}

int CMasterLevelSkillTreeSystem::CheckStrongMindResist(OBJECT_DATA* attacker, OBJECT_DATA* target)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    if (platform::rand() % 100 >= target->MasterEffects.StrongMindRate)
        return 0;
    GCDamageSend(attacker->m_Index, target->m_Index, 0, 0, kStrongMindDamageType, 0, 0);
    gLog.LogAdd("[MSRenewal][StrongMind][%s][%s][class : %d] Resist Stun Value : [%d]", target->AccountID,
                target->Name, target->Class, target->MasterEffects.StrongMindRate);
    return 1;
}

bool CMasterLevelSkillTreeSystem::HasWeaponMasterSkill(OBJECT_DATA* obj, int weaponSkill)
{
    if (obj == nullptr)
        return false;
    const int slot = LastLinkOfWeaponSkill(*obj, weaponSkill, true);
    if (slot < 0)
        return false;
    const CMagicInf& m = obj->Magic[slot];
    GCSkillDeleteSend(obj->m_Index, static_cast<uint8_t>(slot), m.m_Skill, m.m_Level);
    return true;
}

bool CMasterLevelSkillTreeSystem::ShowWeaponMasterSkill(OBJECT_DATA* obj, int weaponSkill)
{
    if (obj == nullptr)
        return false;
    const int slot = LastLinkOfWeaponSkill(*obj, weaponSkill, false);
    if (slot < 0)
        return false;
    const CMagicInf& m = obj->Magic[slot];
    GCSkillAddSend(obj->m_Index, static_cast<uint8_t>(slot), m.m_Skill, m.m_Level);
    return true;
}

bool CMasterLevelSkillTreeSystem::IsWeaponMasterSkillListed(OBJECT_DATA* obj, int slotPosition)
{
    if (obj == nullptr || obj->Magic == nullptr || slotPosition < 0 || slotPosition >= MAX_MAGIC)
        return true;
    return gObjIsSkillUsableByWeapon(obj, obj->Magic[slotPosition].m_Skill);
}

int CMasterLevelSkillTreeSystem::ResetMasterSkills(int userIndex, int treeType)
{
    if (!gObjIndexInRange(userIndex) || gObj[userIndex].Magic == nullptr)
    {
        gLog.LogAdd("[MasterSkill] Master Skill Reset refused: object %d is not a user", userIndex);
        return 0;
    }
    OBJECT_DATA& o = gObj[userIndex];
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        CMagicInf& m = o.Magic[slot];
        const int s = m.m_Skill;
        if (!m.IsMagic() || IsMasterSkill(s) < 0)
            continue;
        if (treeType != 0 && !IsSkillInTreeType(o.Class, s, treeType - 1))
            continue;
        o.mlPoint += m.m_Level;
        const SkillRow& row = gMagicDamage.Row(s);
        const int brand = row.Brand;
        if (row.UseType == 3 || brand == 0 || IsMasterSkill(brand) >= 0)
        {
            m.Clear();
            if (o.MagicCount > 0)
                --o.MagicCount;
            continue;
        }
        m.UpdateMasterSkill(brand, CarryingItemLevel(o, brand));
    }
    gLog.LogAdd("[%s][%s] Master Skill Reset (TreeType: %d)", o.AccountID, o.Name, treeType);

    // The close below may be refused (a recent fight, an open window): the figures must not keep what the
    // refunded skills gave meanwhile.
    ClearMasterSkillEffects(o);
    int spent = 0;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
    {
        const CMagicInf& m = o.Magic[slot];
        if (m.IsMagic() && IsMasterSkill(m.m_Skill) >= 0)
        {
            spent += m.m_Level;
            StoreMasterSkillValue(&o, m.m_Skill, m.m_Level);
        }
    }
    o.MasterPointsSpent = spent;
    gMomentFiguresDue.Raise(userIndex);
    gObjBeginClose(userIndex, CLOSE_TYPE_CHARACTER_SELECT);
    return 0;
}
