#include "world/combat/hit_terms.h"

#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/dark_spirit.h"
#include "world/base/script_call.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/objects/item_wear.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_use.h"
#include "world/objects/inventory_operations.h"

#include <algorithm>
#include <tuple>

namespace attack
{
namespace
{
constexpr int kDinorant = 6659;  // group 13, index 3
constexpr int kDarkHorse = 6660; // group 13, index 4
constexpr int kFenrir = 6693;    // group 13, index 37

bool IsDragonSlasher(int skill)
{
    return skill == 265 || skill == 564 || skill == 566;
}

int IsRiding(OBJECT_DATA* obj, int code)
{
    if (obj == nullptr || !IsUser(*obj) || obj->RidePetSlot == 0 || obj->RidePetBuffCode == -1)
        return 0;
    const CItem& mount = Item(*obj, obj->RidePetSlot);
    return mount.m_Code == code && mount.m_Durability > 0.0f ? 1 : 0;
}
}

void LoseLife(OBJECT_DATA& obj, int amount)
{
    obj.Life = std::max(obj.Life - amount, 0.0);
}

bool PayLife(OBJECT_DATA& obj, int cost)
{
    obj.Life -= cost;
    if (obj.Life < 0)
    {
        obj.Life = 0;
        return false;
    }
    return true;
}

void SendLife(OBJECT_DATA& obj)
{
    GCReFillSend(obj.m_Index, static_cast<int>(obj.Life), REFILL_CURRENT, 0, obj.Shield);
}

void CountSiegeGateHit(OBJECT_DATA& attacker, int damage)
{
    if (attacker.SiegeHitCounter > 100)
    {
        gObjWearDownWeapons(&attacker);
        attacker.SiegeHitCounter = 0;
    }
    else
    {
        attacker.SiegeHitCounter += damage;
    }
}

int WingsCalcAbsorb(OBJECT_DATA& target, const CItem& wings, int damage)
{
    const double bonus = target.MasterEffects.Wing > 0 ? target.MasterEffects.Wing : 0.0;
    int absorbed = damage;
    CallFormulaScript(gConfigread.ItemCalcScript(), "Wings_CalcAbsorb", "iiid>i",
                      std::make_tuple(damage, static_cast<int>(wings.m_Code), static_cast<int>(wings.m_Level), bonus),
                      absorbed);
    return absorbed;
}

int ManaShieldDamageCut(OBJECT_DATA& target)
{
    if (!HasBuff(target, 4) && !HasBuff(target, 140))
        return 0;
    return target.ManaShieldDefenseRate + gConfigArdo.WizardSkill.ManaShieldRate;
}

bool IsStunProof(OBJECT_DATA& target)
{
    return HasBuff(target, 134) || HasBuff(target, 165);
}

float SkillMasterValue(const CMagicInf* skill)
{
    if (skill == nullptr || skill->m_Skill < 0)
        return 0.0f;
    return gMasterLevelSkillTreeSystem.GetMasterSkillValue(gMagicDamage.GetSkillDamage(skill->m_Skill),
                                                           skill->m_Level);
}

void DealBetweenUsers(AttackHit& hit, int damage, bool preRoll)
{
    OBJECT_DATA& t = *hit.target;
    if (IsDragonSlasher(hit.skillNumber) && (!preRoll || RandomBelow(100) < hit.energy / 100 + 10))
    {
        int chance = 0;
        int percent = 0;
        CallFormulaScript(CObjUseSkill::SkillScript(), "DragonSlasher_DecreaseVictimSD", "i>ii",
                          std::make_tuple(hit.energy), chance, percent);
        if (RandomBelow(100) < chance)
        {
            t.Shield -= t.Shield * percent / 100;
            hit.shieldBreak = true;
            LoseLife(t, damage);
            return;
        }
    }
    const int shield = gObjGetShieldDamage(hit.attacker, &t, damage);
    t.Shield -= shield;
    hit.shieldDamage += shield;
    LoseLife(t, damage - shield);
}

int gObjIsRidingDinorant(OBJECT_DATA* obj)
{
    return IsRiding(obj, kDinorant);
}

int gObjIsRidingDarkHorse(OBJECT_DATA* obj)
{
    return IsRiding(obj, kDarkHorse);
}

int gObjIsRidingFenrir(OBJECT_DATA* obj)
{
    return IsRiding(obj, kFenrir);
}
}
