#include "world/combat/calc_character.h"

#include "world/combat/calc_character_steps.h"
#include "world/combat/calc_common.h"
#include "world/combat/item_option_bonuses.h"
#include "world/combat/set_item_options.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_table.h"
#include "world/items/inventory.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"

#include <algorithm>

CObjCalCharacter gObjCalCharacter;

bool gObjCheckItemRequirements(const OBJECT_DATA& obj, const CItem& item)
{
    if (!IsValidItemCode(item.m_Code))
    {
        return true;
    }
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (attr.RequireStrength != 0 &&
        obj.Strength + obj.AddStrength < item.m_RequireStrength - item.m_HarmonyStrengthReduce)
        return false;
    if (attr.RequireDexterity != 0 &&
        obj.Dexterity + obj.AddDexterity < item.m_RequireDexterity - item.m_HarmonyDexterityReduce)
        return false;
    if (attr.RequireEnergy != 0 && obj.Energy + obj.AddEnergy < item.m_RequireEnergy)
        return false;
    if (attr.RequireLevel != 0 && EquipRequirementLevel(obj) < item.m_RequireLevel)
        return false;
    if (item.m_Code <= 5632)
    {
        if (attr.RequireVitality != 0 && obj.Vitality + obj.AddVitality < item.m_RequireVitality)
            return false;
        if (attr.RequireCommand != 0 && obj.Leadership + obj.AddLeadership < item.m_RequireCommand)
            return false;
    }
    return true;
}

CObjCalCharacter::CObjCalCharacter() = default;

void CObjCalCharacter::ApplyWeaponKindBonuses(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    for (int hand : {EQUIP_RIGHT_HAND, EQUIP_LEFT_HAND})
        gMasterLevelSkillTreeSystem.ApplyPassiveSkills(obj, calc::Inv(*obj, hand).GetWeaponKind());
}

CObjCalCharacter::~CObjCalCharacter() = default;

void CalCharacterOnFiguresDue(int index)
{
    gObjCalCharacter.Recalculate(index);
}

void CalCharacterOnWeaponBonusesDue(OBJECT_DATA* obj)
{
    gObjCalCharacter.ApplyWeaponKindBonuses(obj);
}

CLuaHost& CObjCalCharacter::Script()
{
    if (!script_)
    {
        // The recalculation runs under the world lock, so the state needs no lock of its own.
        script_ = std::make_unique<CLuaHost>(false);
    }
    return *script_;
}

bool CObjCalCharacter::LoadScript()
{
    return LoadScriptFile(gConfigread.BuildDataPath("\\Character\\Skills\\NormalCalcCharacter.lua"));
}

bool CObjCalCharacter::LoadScriptFile(const std::string& path)
{
    return Script().DoFile(path);
}

void CObjCalCharacter::Recalculate(int index, int /*flag*/)
{
    if (!gObjIndexInRange(index))
    {
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    if (obj.Type != OBJ_USER)
    {
        return;
    }
    Recalculate(obj);
}

void CObjCalCharacter::Recalculate(OBJECT_DATA& obj)
{
    // Every user slot owns a per-user record; a record without one is no user to recalculate.
    if (obj.Type != OBJ_USER || obj.lpUserData == nullptr)
    {
        return;
    }
    const int index = obj.m_Index;
    if (std::find(running_.begin(), running_.end(), index) != running_.end())
    {
        // Asked for from inside this user's own run: one more pass follows it.
        if (std::find(again_.begin(), again_.end(), index) == again_.end())
            again_.push_back(index);
        return;
    }
    running_.push_back(index);

    std::vector<int> expired;
    RunPass(obj, expired);
    bool more = false;
    if (!expired.empty())
    {
        // Removed only now, with the pass complete; the removal's own recalculation is the pass below.
        gObjRemoveExpiredPeriodItems(&obj, expired);
        more = true;
    }
    auto again = std::find(again_.begin(), again_.end(), index);
    if (again != again_.end())
    {
        again_.erase(again);
        more = true;
    }
    if (more)
    {
        // One pass only: an item that is still there (or a request made meanwhile) waits for the next run.
        std::vector<int> stillExpired;
        RunPass(obj, stillExpired);
        again = std::find(again_.begin(), again_.end(), index);
        if (again != again_.end())
            again_.erase(again);
    }
    running_.erase(std::find(running_.begin(), running_.end(), index));
}

void CObjCalCharacter::RunPass(OBJECT_DATA& obj, std::vector<int>& expired)
{
    using namespace calc_steps;
    CLuaHost& script = Script();

    ResetFigures(obj);
    SetEquipmentValid(obj);
    RunItemLoop(obj);
    ApplyPentagram(obj);
    const StatTotals t = TakeTotals(obj);
    CalcPhysicalDamage(obj, t);
    AddWingDamage(obj);
    AddHandDamage(obj);
    CalcCriticalRates(obj);
    CalcMagicDamage(obj, t, script);
    CalcSpeeds(obj, t, script);
    AddMasterStats(obj);
    ApplyRingsFirstGroup(obj);
    CalcAttackInterval(obj);
    CalcSuccessRates(obj, t, script);
    const ArmourTally tally = CheckArmourSet(obj);
    AddMasterDefenseSuccess(obj);
    CalcDefense(obj, t, tally, script);
    ApplyRingsSecondGroup(obj);
    ApplyAngelAndWingOptions(obj);
    ApplyMountAndRaven(obj);
    ApplyBookAndCompanions(obj);
    ApplyJewelleryPercents(obj);
    CalcResistances(obj);
    ApplyItemSystems(obj);
    ApplyMasterAdditions(obj);
    gObjCalcExcellentOptions(&obj);
    gObjApplySetOptionSums(&obj);
    gObjApplyJewelryItemBonuses(&obj);
    ApplyExperienceAndBuff152(obj);
    ApplyAmmunition(obj);
    ApplyDualWield(obj);
    ApplyPetsSecondGroup(obj);
    gObjApplyBuffFigureEffects(&obj);
    gObjApplyMasterWeaponPassives(&obj);
    gObjCalcMaxSD(&obj);
    const RefillValues refill = TrimAndRefill(obj);
    ClampDamage(obj);
    expired = gObjFindExpiredPeriodItems(&obj);
    SendFigures(obj, refill);
}
