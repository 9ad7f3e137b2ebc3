#include "world/combat/calc_character.h"

#include "common/log.h"
#include "world/combat/calc_common.h"
#include "world/combat/calc_character_steps.h"
#include "world/combat/derived_stats.h"
#include "world/combat/item_option_bonuses.h"
#include "world/combat/set_item_options.h"
#include "world/combat/shield_bp_maxima.h"
#include "world/frame/config_ardo.h"
#include "world/frame/config_read.h"
#include "world/frame/lua_host.h"
#include "world/items/item_attribute.h"
#include "world/objects/object_table.h"
#include "world/skills/buff_operations.h"
#include "world/skills/master_skill_tree.h"

#include <algorithm>

CObjCalCharacter gObjCalCharacter;

namespace
{
int RequirementLevel(const OBJECT_DATA& obj)
{
    return gConfigArdo.UseLvlANDMLonEquipItem == 1 ? calc::LevelAndMaster(obj) : obj.Level;
}
}

bool gObjCheckItemRequirements(const OBJECT_DATA& obj, const CharacterFigures& fig, const CItem& item)
{
    if (!IsValidItemCode(item.m_Code))
    {
        return true;
    }
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (attr.RequireStrength != 0 &&
        obj.Strength + fig.AddStrength < item.m_RequireStrength - item.m_HarmonyStrengthReduce)
        return false;
    if (attr.RequireDexterity != 0 &&
        obj.Dexterity + fig.AddDexterity < item.m_RequireDexterity - item.m_HarmonyDexterityReduce)
        return false;
    if (attr.RequireEnergy != 0 && obj.Energy + fig.AddEnergy < item.m_RequireEnergy)
        return false;
    if (attr.RequireLevel != 0 && RequirementLevel(obj) < item.m_RequireLevel)
        return false;
    if (item.m_Code <= 5632)
    {
        if (attr.RequireVitality != 0 && obj.Vitality + fig.AddVitality < item.m_RequireVitality)
            return false;
        if (attr.RequireCommand != 0 && obj.Leadership + fig.AddLeadership < item.m_RequireCommand)
            return false;
    }
    return true;
}

CObjCalCharacter::CObjCalCharacter() = default;

CObjCalCharacter::~CObjCalCharacter() = default;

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
    CharacterFigures fig;
    // TODO(build): fig starts from the records' own fields (RidePosition, RavenPosition, RegenMode, the
    // master-skill effect values, pentagram and socket figures) and its results are stored back into
    // OBJECT_DATA / USER_DATA once the records hold them.
    Recalculate(obj, fig);
}

void CObjCalCharacter::Recalculate(OBJECT_DATA& obj, CharacterFigures& fig)
{
    if (obj.Type != OBJ_USER)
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
    RunPass(obj, fig, expired);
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
        CharacterFigures next = fig;
        std::vector<int> stillExpired;
        RunPass(obj, next, stillExpired);
        fig = next;
        again = std::find(again_.begin(), again_.end(), index);
        if (again != again_.end())
            again_.erase(again);
    }
    running_.erase(std::find(running_.begin(), running_.end(), index));
}

void CObjCalCharacter::RunPass(OBJECT_DATA& obj, CharacterFigures& fig, std::vector<int>& expired)
{
    using namespace calc_steps;
    CLuaHost& script = Script();

    ResetFigures(obj, fig);                            // step 2
    SetEquipmentValid(obj);                            // step 3
    RunItemLoop(obj, fig);                             // steps 4-5
    ApplyPentagram(obj, fig);                          // step 6
    const StatTotals t = TakeTotals(obj, fig);         // step 7
    CalcPhysicalDamage(obj, fig, t);                   // steps 8-9
    AddWingDamage(obj, fig);                           // step 10
    AddHandDamage(obj, fig);                           // step 11
    CalcCriticalRates(obj, fig);                       // step 12
    CalcMagicDamage(obj, fig, t, script);              // step 13
    CalcSpeeds(obj, fig, t, script);                   // step 14
    AddMasterStats(fig);                               // step 15
    ApplyRingsFirstGroup(obj, fig);                    // step 16
    CalcAttackInterval(obj, fig);                      // step 17
    CalcSuccessRates(obj, fig, t, script);             // step 18
    const ArmourTally tally = CheckArmourSet(obj, fig); // step 19
    AddMasterDefenseSuccess(fig);                      // step 20
    CalcDefense(obj, fig, t, tally, script);           // steps 21-22
    ApplyRingsSecondGroup(obj, fig);                   // step 23
    ApplyAngelAndWingOptions(obj, fig);                // steps 24-25
    ApplyMountAndRaven(obj, fig);                      // step 26
    ApplyBookAndCompanions(obj, fig);                  // steps 27-28
    ApplyJewelleryPercents(obj, fig);                  // step 29
    CalcResistances(obj, fig);                         // step 30
    ApplyItemSystems(obj, fig);                        // step 31
    ApplyMasterAdditions(obj, fig);                    // steps 32-33
    gObjCalcExcellentOptions(&obj, fig);               // step 34
    gObjApplySetOptionSums(&obj, fig);
    gObjApplyJewelryItemBonuses(&obj, fig);
    ApplyExperienceAndBuff152(obj, fig);               // steps 35-36
    ApplyAmmunition(obj, fig);                         // step 37
    ApplyDualWield(obj, fig);                          // step 38
    ApplyPetsSecondGroup(obj, fig);                    // step 39
    gObjApplyBuffFigureEffects(&obj);                  // step 40
    gObjApplyMasterWeaponPassives(&obj, fig);
    gObjCalcMaxSD(&obj, fig);
    const RefillValues refill = TrimAndRefill(obj, fig); // steps 41-42
    ClampDamage(fig);                                  // step 43
    expired = gObjFindExpiredPeriodItems(&obj);        // step 44
    SendFigures(obj, fig, refill);                     // step 45
}
