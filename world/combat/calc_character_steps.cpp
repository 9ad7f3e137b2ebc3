#include "world/combat/calc_character_steps.h"

#include "common/log.h"
#include "world/combat/calc_character.h"
#include "world/combat/calc_common.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/derived_stats.h"
#include "world/combat/extended_figures.h"
#include "world/combat/item_option_bonuses.h"
#include "world/combat/set_item_options.h"
#include "world/combat/stat_focus.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/base/lua_host.h"
#include "world/data/items/harmony_option.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/socket_option.h"
#include "world/objects/inventory_pets.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace calc_steps
{
namespace
{
using calc::Counts;
using calc::Inv;
using calc::Present;

constexpr int kMaxPasses = EQUIP_COUNT + 1;

// The four physical figures, the two magic figures, and the "eight figures" (physical, magic, curse).
void ForPhysical(OBJECT_DATA& obj, auto&& f)
{
    f(obj.DamageRightMin);
    f(obj.DamageRightMax);
    f(obj.DamageLeftMin);
    f(obj.DamageLeftMax);
}
void ForMagic(OBJECT_DATA& obj, auto&& f)
{
    f(obj.MagicDamageMin);
    f(obj.MagicDamageMax);
}
void ForCurse(OBJECT_DATA& obj, auto&& f)
{
    f(obj.CurseDamageMin);
    f(obj.CurseDamageMax);
}
void ForEight(OBJECT_DATA& obj, auto&& f)
{
    ForPhysical(obj, f);
    ForMagic(obj, f);
    ForCurse(obj, f);
}
void AddEight(OBJECT_DATA& obj, int value)
{
    ForEight(obj, [&](int& x) { x += value; });
}
void RaisePhysicalAndMagic(OBJECT_DATA& obj, int physicalPercent, int magicPercent)
{
    ForPhysical(obj, [&](int& x) { x = calc::AddPercent(x, physicalPercent); });
    ForMagic(obj, [&](int& x) { x = calc::AddPercent(x, magicPercent); });
}
void AddSpeeds(OBJECT_DATA& obj, int value)
{
    obj.AttackSpeed += value;
    obj.MagicSpeed += value;
}

// opt4 less the item's wear: the share of an additional option of level 4 x option level.
int Opt4Share(const CItem& item)
{
    const int opt4 = item.m_OptionLevel * 4;
    return opt4 - static_cast<int>(static_cast<float>(opt4) * item.m_DurabilityPenalty);
}

// A divisor setting of 0 counts as 1, as the settings reader stores it.
int Div(int value, int32_t divisor)
{
    return value / (divisor != 0 ? divisor : 1);
}
int PhysiConst(PhysiDamageConst k)
{
    return gConfigArdo.PhysiDamageConst[k];
}

bool IsBowCase(OBJECT_DATA& obj)
{
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    const int kind = right.GetWeaponKind();
    return obj.Class == 2 && (kind == 7 || kind == 8) && (!Present(right) || right.m_Valid != 0) &&
           (!Present(left) || left.m_Valid != 0);
}

bool RingAt(OBJECT_DATA& obj, int code)
{
    for (int pos : {EQUIP_RING1, EQUIP_RING2})
    {
        const CItem& ring = Inv(obj, pos);
        if (ring.m_Code == code && ring.m_Level == 0 && ring.m_Durability > 0.0f)
            return true;
    }
    return false;
}

bool PetAt(OBJECT_DATA& obj, int code, bool liveOnly)
{
    const CItem& pet = Inv(obj, EQUIP_PET);
    return pet.m_Code == code && (!liveOnly || pet.m_Durability > 0.0f);
}

// Items that count as weapons for the speed average.
bool IsSpeedWeapon(const CItem& item)
{
    return item.m_Code >= 0 && item.m_Code <= 3071 && item.m_Code != 2055 && item.m_Code != 2063;
}

void CallMagicScript(OBJECT_DATA& obj, int energy, CLuaHost& script)
{
    static constexpr std::array<const char*, 8> kMagicFunctions = {
        "WizardMagicDamageCalc",  "KnightMagicDamageCalc",   "ElfMagicDamageCalc",
        "GladiatorMagicDamageCalc", "LordMagicDamageCalc",   "SummonerMagicDamageCalc",
        "RageFighterMagicDamageCalc", "GrowLancerMagicDamageCalc"};
    if (obj.Class > 7)
        return;
    // Figures a failed call would keep must not carry the last run's items over into this one.
    obj.MagicDamageMin = obj.MagicDamageMax = obj.CurseDamageMin = obj.CurseDamageMax = 0;
    if (obj.Class == 5)
        luacall_Generic_Call(script, kMagicFunctions[5], "i>iiii", energy, &obj.MagicDamageMin,
                             &obj.MagicDamageMax, &obj.CurseDamageMin, &obj.CurseDamageMax);
    else
        luacall_Generic_Call(script, kMagicFunctions[obj.Class], "i>ii", energy, &obj.MagicDamageMin,
                             &obj.MagicDamageMax);
}
}

void ResetFigures(OBJECT_DATA& obj)
{
    obj.AddLife = 0;
    obj.AddMana = 0;
    obj.AddBP = 0;
    obj.AddShield = 0;
    obj.DamageReflect = 0;
    obj.MonsterZenBonus = 0;
    obj.MasteryShieldValue = 0;
    obj.LifeOnKill = 0;
    obj.ManaOnKill = 0;
    obj.LifeRegenBonus = 0;
    obj.DamageDecrease = 0;
    obj.DamageDecreaseSkill = 0;
    obj.RightHandSkill66 = 0;
    // Only a summoner's book sets it; without one it must not keep the last book's value.
    obj.BookCursePower = 0;
    // Kept on the record and only ever raised by the run (a pet, socket options on their own value):
    // without a start from 0 every recalculation would raise them once more.
    obj.MagicDefense = 0;
    calc::User(obj).SocketSum12 = 0;
}

void SetEquipmentValid(OBJECT_DATA& obj)
{
    for (int pos = 0; pos < EQUIP_COUNT; ++pos)
    {
        CItem& item = Inv(obj, pos);
        if (Present(item))
            item.m_Valid = 1;
    }
    CItem& pentagram = Inv(obj, EQUIP_PENTAGRAM);
    if (Present(pentagram))
        pentagram.m_Valid = 1;
}

void RunItemLoop(OBJECT_DATA& obj)
{
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
        USER_DATA& user = calc::User(obj);
        user.SetDamage = user.SetDamageMin = user.SetDamageMax = 0;
        user.SetMagicPercent = user.SetMagic = user.SetDefense = user.SetOption168 = user.SocketSum26 = 0;
        user.SetShieldDefense = 0.0f;
        user.ElfAttackBuffBonus = user.ElfDefenseBuffBonus = user.SetOption190 = 0;
        user.DefensePercent = user.ExtraDamage = 0;
        obj.SetOption175 = obj.CriticalDamageAdd = obj.SetOption177 = obj.ExcellentDamageAdd = obj.SocketSum18 = 0;
        obj.SocketSetSum44 = obj.SocketSetSum45 = obj.SetOption183 = obj.SetOption169 = 0;
        obj.SetOption185 = 0;
        obj.FullSetActive = 0;
        obj.AddStrength = obj.AddDexterity = obj.AddVitality = obj.AddEnergy = obj.AddLeadership = 0;
        obj.AddBP = 0;
        obj.AddShield = 0;
        // The set options add life and mana in every pass; a repeated pass must not count them twice.
        obj.AddLife = 0;
        obj.AddMana = 0;
        std::fill(std::begin(obj.AddResistance), std::end(obj.AddResistance), 0);
        std::fill(std::begin(user.StatSpecSlots), std::end(user.StatSpecSlots), StatSpecSlot{});
        gObjReapplyBuffPoolEffects(&obj);
        gObjCalcSetItemStatBonus(&obj);
        gObjCalcSetItemOptions(&obj);
        if (calc::Playing(obj))
        {
            gItemSocketOptionSystem.ClearUserSocketOptions(&obj);
            gItemSocketOptionSystem.ApplySeedOptions(&obj, 1);
        }
        gObjCalCharacter.ApplyWeaponKindBonuses(&obj);
        ApplyWingMasterValue(&obj, Inv(obj, EQUIP_WINGS).m_Code);
        ApplyPetMasterValue(&obj, Inv(obj, EQUIP_PET).m_Code);
        if (calc::Playing(obj))
        {
            obj.AddVitality += calc::BuffValue(obj, 130);
            obj.AddVitality += calc::BuffValue(obj, 155);
        }
        if (calc::HasBuff(obj, 142) || calc::HasBuff(obj, 161))
        {
            const int v = calc::EffectTotal(obj, 103);
            obj.AddStrength += v;
            obj.AddDexterity += v;
            obj.AddVitality += v;
            obj.AddEnergy += v;
            obj.AddLeadership += v;
        }
        bool again = false;
        if (gConfigread.CheckValidItem == 1)
        {
            for (int pos = 0; pos < EQUIP_COUNT; ++pos)
            {
                CItem& item = Inv(obj, pos);
                if (Present(item) && item.m_Valid != 0 && !gObjCheckItemRequirements(obj, item))
                {
                    item.m_Valid = 0;
                    again = true;
                }
            }
        }
        if (!again)
            return;
        // Taken back once for the pass (not once per lost item), so that they are never taken twice.
        gObjRevertBuffPoolEffects(&obj);
    }
}

void ApplyPentagram(OBJECT_DATA& obj)
{
    CItem& pentagram = Inv(obj, EQUIP_PENTAGRAM);
    if (!Present(pentagram))
    {
        gPentagramSystem.ClearPentagramFigures(obj.m_Index);
        return;
    }
    if (gConfigread.CheckValidItem == 1 && !gObjCheckItemRequirements(obj, pentagram))
    {
        pentagram.m_Valid = 0;
        return;
    }
    pentagram.m_Valid = 1;
    gPentagramSystem.CalcPentagramFigures(obj.m_Index, pentagram);
}

StatTotals TakeTotals(const OBJECT_DATA& obj)
{
    return {obj.Strength + obj.AddStrength, obj.Dexterity + obj.AddDexterity, obj.Vitality + obj.AddVitality,
            obj.Energy + obj.AddEnergy, obj.Leadership + obj.AddLeadership};
}

void CalcPhysicalDamage(OBJECT_DATA& obj, const StatTotals& t)
{
    const int S = t.S;
    const int D = t.D;
    const int V = t.V;
    const int E = t.E;
    int lo = 0;
    int hi = 0;
    const bool bow = IsBowCase(obj);
    if (obj.Class > 7)
    {
        // A class without a formula keeps its figures.
    }
    else if (gConfigArdo.UseDefaultCalc == 1)
    {
        switch (obj.Class)
        {
        case 0:
            lo = S / 8;
            hi = S / 4;
            break;
        case 1:
            lo = S / 6;
            hi = S / 4;
            break;
        case 2:
            lo = bow ? S / 14 + D / 7 : (S + D) / 7;
            hi = bow ? D / 4 + S / 8 : (S + D) / 4;
            break;
        case 3:
            lo = S / 6 + E / 12;
            hi = S / 4 + E / 8;
            break;
        case 4:
            lo = S / 7 + E / 14;
            hi = S / 5 + E / 10;
            break;
        case 5:
            lo = (S + D) / 7;
            hi = (S + D) / 4;
            break;
        case 6:
            lo = S / 7 + V / 15;
            hi = S / 5 + V / 12;
            break;
        default:
            lo = D / 10 + S / 8;
            hi = D / 6 + S / 4;
            break;
        }
    }
    else
    {
        switch (obj.Class)
        {
        case 0:
            lo = Div(S, PhysiConst(DW_PHYSI_MIN_A));
            hi = Div(S, PhysiConst(DW_PHYSI_MAX_A));
            break;
        case 1:
            lo = Div(S, PhysiConst(DK_PHYSI_MIN_A));
            hi = Div(S, PhysiConst(DK_PHYSI_MAX_A));
            break;
        case 2:
            if (bow)
            {
                lo = Div(D, PhysiConst(FE_PHYSI_MIN_BOW_B)) + Div(S, PhysiConst(FE_PHYSI_MIN_BOW_A));
                hi = Div(D, PhysiConst(FE_PHYSI_MAX_BOW_B)) + Div(S, PhysiConst(FE_PHYSI_MAX_BOW_A));
            }
            else
            {
                lo = Div(S + D, PhysiConst(FE_PHYSI_MIN_A));
                hi = Div(S + D, PhysiConst(FE_PHYSI_MAX_A));
            }
            break;
        case 3:
            lo = Div(E, PhysiConst(MG_PHYSI_MIN_B)) + Div(S, PhysiConst(MG_PHYSI_MIN_A));
            hi = Div(E, PhysiConst(MG_PHYSI_MAX_B)) + Div(S, PhysiConst(MG_PHYSI_MAX_A));
            break;
        case 4:
            lo = Div(E, PhysiConst(DL_PHYSI_MIN_B)) + Div(S, PhysiConst(DL_PHYSI_MIN_A));
            hi = Div(E, PhysiConst(DL_PHYSI_MAX_B)) + Div(S, PhysiConst(DL_PHYSI_MAX_A));
            break;
        case 5:
            lo = Div(S + D, PhysiConst(SU_PHYSI_MIN_A));
            hi = Div(S + D, PhysiConst(SU_PHYSI_MAX_A));
            break;
        case 6:
            lo = Div(V, PhysiConst(RF_PHYSI_MIN_B)) + Div(S, PhysiConst(RF_PHYSI_MIN_A));
            hi = Div(V, PhysiConst(RF_PHYSI_MAX_B)) + Div(S, PhysiConst(RF_PHYSI_MAX_A));
            break;
        default:
            lo = Div(D, PhysiConst(GL_PHYSI_MIN_B)) + Div(S, PhysiConst(GL_PHYSI_MIN_A));
            hi = Div(D, PhysiConst(GL_PHYSI_MAX_B)) + Div(S, PhysiConst(GL_PHYSI_MAX_A));
            break;
        }
    }
    if (obj.Class <= 7)
    {
        obj.DamageRightMin = obj.DamageLeftMin = lo;
        obj.DamageRightMax = obj.DamageLeftMax = hi;
    }

    // Master weapon values by class group.
    const MasterFigureValues& m = obj.MasterEffects;
    float addMin = 0.0f;
    float addMax = 0.0f;
    if (obj.Class == 2)
    {
        addMin = m.BowDamageMin;
        addMax = m.BowDamageMax;
    }
    else if (obj.Class == 1 || obj.Class == 3 || obj.Class == 4 || obj.Class == 7)
    {
        addMin = m.WeaponDamageMin;
        addMax = m.WeaponDamageMax;
    }
    else if (obj.Class == 6)
    {
        addMin = m.RageDamageMin;
        addMax = m.RageDamageMax;
    }
    obj.DamageRightMin = calc::AddFloat(obj.DamageRightMin, addMin);
    obj.DamageLeftMin = calc::AddFloat(obj.DamageLeftMin, addMin);
    obj.DamageRightMax = calc::AddFloat(obj.DamageRightMax, addMax);
    obj.DamageLeftMax = calc::AddFloat(obj.DamageLeftMax, addMax);
    gStatSpecialize.Calc(&obj, 1);
}

void AddWingDamage(OBJECT_DATA& obj)
{
    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (!Counts(wings))
        return;
    const int share = Opt4Share(wings) * calc::SpecialOptionCount(wings, 80);
    const int level = (wings.m_Level + 20) * 5 * calc::SpecialOptionCount(wings, 93);
    ForPhysical(obj, [&](int& x) { x += share + level; });
}

void AddHandDamage(OBJECT_DATA& obj)
{
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (Present(right))
    {
        if (right.m_Valid != 0)
        {
            // Staffs and books deal half their physical damage.
            const bool halved = right.m_Code >= 2560 && right.m_Code <= 3072;
            obj.DamageRightMin += halved ? right.m_DamageMin / 2 : right.m_DamageMin;
            obj.DamageRightMax += halved ? right.m_DamageMax / 2 : right.m_DamageMax;
        }
        if (right.m_Skill66 != 0)
            obj.RightHandSkill66 = 1;
        if (Counts(right))
        {
            const int share = Opt4Share(right) * calc::SpecialOptionCount(right, 80);
            obj.DamageRightMin += share;
            obj.DamageRightMax += share;
        }
    }
    if (Present(left) && left.m_Valid != 0)
    {
        const int share = Counts(left) ? Opt4Share(left) * calc::SpecialOptionCount(left, 80) : 0;
        if (left.GetWeaponKind() == 13)
        {
            // Arrows and bolts only count with a bow or crossbow in the right hand.
            const int kind = right.GetWeaponKind();
            if (kind == 7 || kind == 8)
            {
                obj.DamageRightMin += left.m_DamageMin + share;
                obj.DamageRightMax += left.m_DamageMax + share;
            }
        }
        else
        {
            obj.DamageLeftMin += left.m_DamageMin + share;
            obj.DamageLeftMax += left.m_DamageMax + share;
        }
    }
}

void CalcCriticalRates(OBJECT_DATA& obj)
{
    int critical = 0;
    for (int pos = 0; pos <= EQUIP_WINGS; ++pos)
    {
        const CItem& item = Inv(obj, pos);
        if (Counts(item))
            critical += 5 * calc::SpecialOptionCount(item, 84);
    }
    obj.CriticalDamageRate = critical;
    obj.ExcellentDamageRate = 0;
    if (calc::Playing(obj))
    {
        obj.CriticalDamageRate += calc::EffectTotal(obj, 55);
        obj.ExcellentDamageRate = calc::EffectTotal(obj, 56);
    }
}

void CalcMagicDamage(OBJECT_DATA& obj, const StatTotals& t, CLuaHost& script)
{
    CallMagicScript(obj, t.E, script);
    gStatSpecialize.Calc(&obj, 9);
    gStatSpecialize.Calc(&obj, 10);

    const MasterFigureValues& m = obj.MasterEffects;
    auto addMagic = [&](float lo, float hi) {
        obj.MagicDamageMin = calc::AddFloat(obj.MagicDamageMin, lo);
        obj.MagicDamageMax = calc::AddFloat(obj.MagicDamageMax, hi);
    };
    if (obj.Class == 5)
        addMagic(m.MagicMin, m.MagicMax);
    else if (obj.Class == 3)
    {
        addMagic(m.GladiatorMagicMin, m.GladiatorMagicMax);
        addMagic(m.MagicMin, m.MagicMax);
        addMagic(m.CommonMagic, m.CommonMagic);
    }
    else if (obj.Class == 0)
    {
        addMagic(m.MagicMin, m.MagicMax);
        addMagic(m.CommonMagic, m.CommonMagic);
    }

    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (Counts(wings))
    {
        const int share = Opt4Share(wings);
        ForMagic(obj, [&](int& x) { x += share * calc::SpecialOptionCount(wings, 81); });
        ForCurse(obj, [&](int& x) { x += share * calc::SpecialOptionCount(wings, 113); });
        const int level = (wings.m_Level + 20) * 5 * calc::SpecialOptionCount(wings, 93);
        ForMagic(obj, [&](int& x) { x += level; });
        ForCurse(obj, [&](int& x) { x += level; });
    }
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    if (Present(right))
    {
        static constexpr std::array<int, 8> kMagicSwords = {21, 23, 25, 28, 30, 31, 44, 55};
        const bool sword = std::find(kMagicSwords.begin(), kMagicSwords.end(), right.m_Code) != kMagicSwords.end();
        right.AddSpecialOptionValue(obj.MagicDamageMin, sword ? 80 : 81);
        right.AddSpecialOptionValue(obj.MagicDamageMax, sword ? 80 : 81);
    }
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (Present(left))
    {
        left.AddSpecialOptionValue(obj.CurseDamageMin, 113);
        left.AddSpecialOptionValue(obj.CurseDamageMax, 113);
    }
}

void CalcSpeeds(OBJECT_DATA& obj, const StatTotals& t, CLuaHost& script)
{
    obj.AttackRating = (t.D + t.S) / 2 + Inv(obj, EQUIP_GLOVES).GetDefenseWithOption();
    obj.AttackSpeed = 0;
    obj.MagicSpeed = 0;
    luacall_Generic_Call(script, "CalcAttackSpeed", "ii>ii", static_cast<int>(obj.Class), t.D, &obj.AttackSpeed,
                         &obj.MagicSpeed);
    gStatSpecialize.Calc(&obj, 5);

    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    const bool rightWeapon = IsSpeedWeapon(right) && right.m_Valid != 0;
    const bool leftWeapon = IsSpeedWeapon(left) && left.m_Valid != 0;
    if (rightWeapon && leftWeapon)
        AddSpeeds(obj, (right.m_AttackSpeed + left.m_AttackSpeed) / 2);
    else if (rightWeapon)
        AddSpeeds(obj, right.m_AttackSpeed);
    else if (leftWeapon)
        AddSpeeds(obj, left.m_AttackSpeed);
    for (int pos : {EQUIP_GLOVES, EQUIP_PET, EQUIP_PENDANT})
    {
        const CItem& item = Inv(obj, pos);
        if (Present(item) && item.m_Valid != 0)
            AddSpeeds(obj, item.m_AttackSpeed);
    }
    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (wings.m_Code == 6412 && wings.m_Valid == 1)
        AddEight(obj, (wings.m_Level + 20) * 5);
}

void AddMasterStats(OBJECT_DATA& obj)
{
    if (obj.MasterEnergyBonus > 0)
        obj.AddEnergy += obj.MasterEnergyBonus;
    if (obj.MasterStrengthBonus > 0)
        obj.AddStrength += obj.MasterStrengthBonus;
    if (obj.MasterDexterityBonus > 0)
        obj.AddDexterity += obj.MasterDexterityBonus;
    if (obj.MasterVitalityBonus > 0)
        obj.AddVitality += obj.MasterVitalityBonus;
    if (obj.MasterLeadershipBonus > 0)
        obj.AddLeadership += obj.MasterLeadershipBonus;
}

void ApplyRingsFirstGroup(OBJECT_DATA& obj)
{
    const CConfigread& s = gConfigread;
    if (RingAt(obj, 6676))
    {
        RaisePhysicalAndMagic(obj, s.WizardRingAddDamagePercent, s.WizardRingAddMagicDamagePercent);
        AddSpeeds(obj, s.WizardRingAddAttackSpeed);
    }
    if (RingAt(obj, 6763))
    {
        RaisePhysicalAndMagic(obj, s.LethalRingAddDamagePercent, s.LethalRingAddMagicDamagePercent);
        AddSpeeds(obj, s.LethalRingAddAttackSpeed);
    }
    // The unicorn's defence is added after the defence step: here CalcDefense would overwrite it.
    const CItem& pet = Inv(obj, EQUIP_PET);
    if (pet.m_Code == 6779 && !calc::Expired(pet))
    {
        RaisePhysicalAndMagic(obj, s.EliteSkeletonPetAddDamagePercent, s.EliteSkeletonPetAddDamagePercent);
        AddSpeeds(obj, s.EliteSkeletonPetAddAttackSpeed);
    }
}

void CalcAttackInterval(OBJECT_DATA& obj)
{
    const int speed = obj.Class == 0 ? 2 * obj.MagicSpeed : obj.AttackSpeed;
    const float taken = static_cast<float>(speed) * gDecTimePerAttackSpeed;
    const float interval = static_cast<float>(gAttackSpeedTimeLimit) - taken;
    obj.AttackIntervalMs = std::max(static_cast<int>(interval), gMinimumAttackSpeedTime);
}

void CalcSuccessRates(OBJECT_DATA& obj, const StatTotals& t, CLuaHost& script)
{
    const int cls = obj.Class;
    const int level = calc::LevelAndMaster(obj);
    USER_DATA& user = calc::User(obj);
    user.AttackSuccessRatePvM = 0;
    obj.DefenseSuccessRatePvM = 0;
    user.AttackSuccessRatePvP = 0.0;
    user.DefenseSuccessRatePvP = 0.0;
    luacall_Generic_Call(script, "CalcAttackSuccessRate_PvM", "iiiii>i", cls, t.S, t.D, t.L, level,
                         &user.AttackSuccessRatePvM);
    luacall_Generic_Call(script, "CalcDefenseSuccessRate_PvM", "ii>i", cls, t.D, &obj.DefenseSuccessRatePvM);
    const int dexterityNow = obj.Dexterity + obj.AddDexterity;
    luacall_Generic_Call(script, "CalcAttackSuccessRate_PvP", "iii>d", cls, dexterityNow, level,
                         &user.AttackSuccessRatePvP);
    luacall_Generic_Call(script, "CalcDefenseSuccessRate_PvP", "iii>d", cls, dexterityNow, level,
                         &user.DefenseSuccessRatePvP);
    for (int code : {2, 3, 6, 7})
        gStatSpecialize.Calc(&obj, code);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (Present(left) && left.m_Valid != 0)
    {
        obj.DefenseSuccessRatePvM += left.m_BlockingRate;
        left.AddSpecialOptionValue(obj.DefenseSuccessRatePvM, 82);
    }
}

ArmourTally CheckArmourSet(OBJECT_DATA& obj)
{
    ArmourTally tally;
    std::vector<int> set = {EQUIP_HELM, EQUIP_ARMOUR, EQUIP_PANTS, EQUIP_GLOVES, EQUIP_BOOTS};
    if (obj.Class == 3)
        set = {EQUIP_ARMOUR, EQUIP_PANTS, EQUIP_GLOVES, EQUIP_BOOTS};
    else if (obj.Class == 6)
        set = {EQUIP_HELM, EQUIP_ARMOUR, EQUIP_PANTS, EQUIP_BOOTS};
    for (int pos : set)
    {
        const CItem& item = Inv(obj, pos);
        if (!Present(item) || item.m_Valid == 0)
            return tally;
    }
    tally.Complete = true;

    auto count = [&](int level) {
        if (level >= 15)
            ++tally.Count15;
        else if (level == 14)
            ++tally.Count14;
        else if (level == 13)
            ++tally.Count13;
        else if (level == 12)
            ++tally.Count12;
        else if (level == 11)
            ++tally.Count11;
        else if (level == 10)
            ++tally.Count10;
        ++tally.Pieces;
    };
    if (obj.Class == 3)
    {
        static constexpr std::array<int, 17> kGladiatorArmour = {15, 20, 23, 32, 33, 37, 47, 48, 57,
                                                                  84, 102, 133, 142, 154, 161, 162, 163};
        const int armourIndex = ItemIndex(Inv(obj, EQUIP_ARMOUR).m_Code);
        if (std::find(kGladiatorArmour.begin(), kGladiatorArmour.end(), armourIndex) == kGladiatorArmour.end())
            return tally;
        count(13); // the gladiator wears no helm: one piece of 13 stands for it
    }
    // The rage fighter wears no gloves: its tally runs over the four pieces it wears.
    tally.Tallied = true;
    tally.SameIndex = true;
    const int index = ItemIndex(Inv(obj, set.front()).m_Code);
    for (int pos : set)
    {
        const CItem& item = Inv(obj, pos);
        count(item.m_Level);
        if (ItemIndex(item.m_Code) != index)
            tally.SameIndex = false;
    }
    if (tally.SameIndex)
        obj.DefenseSuccessRatePvM += obj.DefenseSuccessRatePvM / 10;
    return tally;
}

void AddMasterDefenseSuccess(OBJECT_DATA& obj)
{
    const MasterFigureValues& m = obj.MasterEffects;
    if (m.DefenseSuccess > 0.0f)
        obj.DefenseSuccessRatePvM = calc::AddFloat(obj.DefenseSuccessRatePvM, m.DefenseSuccess);
    for (float v : m.DefenseSuccessMore)
        obj.DefenseSuccessRatePvM = calc::AddFloat(obj.DefenseSuccessRatePvM, v);
}

void CalcDefense(OBJECT_DATA& obj, const StatTotals& t, const ArmourTally& tally,
                 CLuaHost& script)
{
    obj.Defense = 0;
    luacall_Generic_Call(script, "CalcDefense", "ii>i", static_cast<int>(obj.Class), t.D, &obj.Defense);
    gStatSpecialize.Calc(&obj, 4);
    for (int pos : {EQUIP_HELM, EQUIP_ARMOUR, EQUIP_PANTS, EQUIP_GLOVES, EQUIP_BOOTS, EQUIP_LEFT_HAND, EQUIP_WINGS})
        obj.Defense += Inv(obj, pos).GetDefenseWithOption();

    const CItem* mount = calc::RiddenMount(obj);
    if (mount != nullptr && mount->m_Code == 6660 && mount->m_Durability > 0.0f)
        obj.Defense = mount->m_PetLevel * 2 + 5 + t.D / 20 + obj.Defense;

    if (obj.DefenseSuccessRatePvM != 0 && tally.Tallied && tally.Pieces > 4)
    {
        const int c15 = tally.Count15;
        const int c14 = c15 + tally.Count14;
        const int c13 = c14 + tally.Count13;
        const int c12 = c13 + tally.Count12;
        const int c11 = c12 + tally.Count11;
        const int c10 = c11 + tally.Count10;
        int p = 0;
        if (c15 == 5)
            p = 30;
        else if (tally.Count14 == 5 || c14 == 5)
            p = 25;
        else if (tally.Count13 == 5 || c13 == 5)
            p = 20;
        else if (tally.Count12 == 5 || c12 == 5)
            p = 15;
        else if (tally.Count11 == 5 || c11 == 5)
            p = 10;
        else if (tally.Count10 == 5 || c10 == 5)
            p = 5;
        obj.Defense += obj.Defense * p / 100;
    }

    // Master defence values, in float, then halved.
    const MasterFigureValues& m = obj.MasterEffects;
    float defense = static_cast<float>(obj.Defense) + m.Defense;
    if (m.DefensePerVitality > 0.0f)
        defense += static_cast<float>(t.V) / m.DefensePerVitality;
    if (tally.Complete)
        defense += m.FullArmourDefense;
    obj.Defense = static_cast<int>(defense) * 10 / 20;

    // The unicorn's flat defence, where the defence step no longer overwrites it.
    const CItem& pet = Inv(obj, EQUIP_PET);
    if (pet.m_Code == 6762 && !calc::Expired(pet))
        obj.Defense += gConfigread.UnicornAddDefenseValue;
}

void ApplyRingsSecondGroup(OBJECT_DATA& obj)
{
    const CConfigread& s = gConfigread;
    const CItem& a = Inv(obj, EQUIP_RING2);
    const CItem& b = Inv(obj, EQUIP_RING1);
    auto worn = [&](int code) { return a.m_Code == code || b.m_Code == code; };
    auto wornLive = [&](int code) {
        return (a.m_Code == code && a.m_Durability > 0.0f) || (b.m_Code == code && b.m_Durability > 0.0f);
    };
    auto wornAtLevel = [&](int code, int level) {
        return (a.m_Code == code && a.m_Level == level) || (b.m_Code == code && b.m_Level == level);
    };
    auto addAll = [&](int value) {
        ForPhysical(obj, [&](int& x) { x += value; });
        ForMagic(obj, [&](int& x) { x += value; });
        ForCurse(obj, [&](int& x) { x += value; });
    };

    if (wornAtLevel(6666, 5))
        obj.AddLife = static_cast<int>(obj.MaxLife * 20) / 100;
    else if (worn(6695))
    {
        obj.Defense += obj.Defense * s.EliteSkeletonRingAddDefensePercent / 100;
        obj.AddLife += calc::LevelAndMaster(obj);
    }
    else if (worn(6697))
        RaisePhysicalAndMagic(obj, s.ChristmasRingAddDamageValue, s.ChristmasRingAddMagicDamageValue);
    else if (worn(6698))
    {
        for (int8_t& r : obj.AddResistance)
            r = static_cast<int8_t>(r - 1);
    }
    else if (worn(6732))
        addAll(s.PandaRingAddDamageValue);
    else if (worn(6733))
        addAll(s.BrownPandaRingAddDamageValue);
    else if (worn(6734))
        addAll(s.PinkPandaRingAddDamageValue);
    else if (worn(6778))
        addAll(s.SkeletonRingAddDamageValue);
    else if (worn(6819))
    {
        obj.Defense += s.RobotKnightRingAddDefenseValue;
        addAll(s.RobotKnightRingAddDamageValue);
    }
    else if (worn(6820))
    {
        obj.AttackSpeed += s.MiniRobotRingAddAttackSpeed;
        addAll(s.MiniRobotRingAddDamageValue);
    }
    else if (worn(6821))
        addAll(s.MageRingAddDamageValue);
    else if (worn(6822))
        addAll(s.BrownPandaRingAddDamageValue);
    else if (wornLive(6825))
    {
        RaisePhysicalAndMagic(obj, s.DecorationRingAddDamagePercent, s.DecorationRingAddDamagePercent);
        AddSpeeds(obj, s.DecorationRingAddAttackSpeed);
    }
    else if (wornLive(6826))
    {
        RaisePhysicalAndMagic(obj, s.BlessedDecorationRingAddDamagePercent, s.BlessedDecorationRingAddDamagePercent);
        AddSpeeds(obj, s.BlessedDecorationRingAddAttackSpeed);
    }
    else if (worn(6924))
    {
        addAll(s.DarkTransformRingAddDamageValue);
        AddSpeeds(obj, s.DarkTransformRingAddAttackSpeed);
        obj.Defense += s.DarkTransformRingAddDefenseValue;
        obj.AddLife += s.DarkTransformRingAddLifeValue;
    }
}

void ApplyAngelAndWingOptions(OBJECT_DATA& obj)
{
    if (PetAt(obj, 6656, false))
        obj.AddLife += gConfigread.AngelAddLifeValue;

    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (!Counts(wings))
        return;
    obj.AddLife += (wings.m_Level + 10) * 5 * calc::SpecialOptionCount(wings, 100);
    obj.AddMana += (wings.m_Level + 10) * 5 * calc::SpecialOptionCount(wings, 101);
    obj.AddLeadership += wings.m_Leadership + (wings.m_Level + 2) * 5 * calc::SpecialOptionCount(wings, 105);
}

void ApplyMountAndRaven(OBJECT_DATA& obj)
{
    const CItem* mount = calc::RiddenMount(obj);
    if (mount != nullptr && mount->m_Code == 6659 && Counts(*mount))
        obj.AddBP += 50 * calc::SpecialOptionCount(*mount, 103);
    if (calc::User(obj).RavenSuppressed == 0)
    {
        const CItem& raven = Inv(obj, obj.DarkSpiritSlot);
        if (obj.DarkSpiritSlot != 0 && raven.m_Code == 6661 && raven.m_PetInUse != 0)
        {
            if (CDarkSpirit* record = gObjDarkSpirit(obj.m_Index))
                record->Setup(obj.m_Index, &Inv(obj, obj.DarkSpiritSlot));
        }
    }
    if (mount != nullptr && mount->m_Code == 6693 && mount->m_Excellent == 4 && mount->m_Durability > 0.0f)
    {
        obj.AddLife += 200;
        obj.AddMana += 200;
        ForMagic(obj, [](int& x) { x = calc::AddPercent(x, 16); });
    }
}

void ApplyBookAndCompanions(OBJECT_DATA& obj)
{
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (obj.Class == 5 && Present(left))
        obj.BookCursePower = left.m_Valid != 0 ? left.m_CursePower : 0;
    AddEight(obj, calc::CompanionOption(obj, 1));
    AddEight(obj, calc::CompanionOption(obj, 7));
}

void ApplyJewelleryPercents(OBJECT_DATA& obj)
{
    Inv(obj, EQUIP_PENDANT).AddSpecialOptionPercent(obj.AddBP, obj.MaxBP, 173);
    for (int pos : {EQUIP_RING1, EQUIP_RING2})
        Inv(obj, pos).AddSpecialOptionPercent(obj.AddMana, static_cast<int>(obj.MaxMana), 172);
}

void CalcResistances(OBJECT_DATA& obj)
{
    for (int i = 0; i < RESISTANCE_COUNT; ++i)
    {
        uint8_t best = 0;
        for (int pos : {EQUIP_PENDANT, EQUIP_RING1, EQUIP_RING2})
            best = std::max(best, Inv(obj, pos).m_Resistance[i]);
        obj.Resistance[i] = best;
    }
    auto raise = [&](int i, float value) {
        obj.Resistance[i] = static_cast<uint8_t>(obj.Resistance[i] + static_cast<int8_t>(static_cast<int>(value)));
    };
    raise(1, obj.MasterEffects.ResistPoison);
    raise(2, obj.MasterEffects.ResistLightning);
    raise(0, obj.MasterEffects.ResistIce);
}

void ApplyItemSystems(OBJECT_DATA& obj)
{
    obj.AccessoryBonus171 = obj.AccessoryBonus172 = obj.AccessoryBonus173 = 0;
    obj.AccessoryBonus174 = obj.AccessoryBonus175 = obj.AccessoryBonus176 = 0;
    gObjCalcAccessoryBonuses(&obj);
    gItemSystemFor380.ApplyItem380Options(&obj);
    gJewelOfHarmonySystem.ApplyHarmonyEffects(obj);
    if (calc::Playing(obj))
    {
        gItemSocketOptionSystem.ClearUserSocketOptions(&obj);
        if (gItemSocketOptionSystem.ApplySeedOptions(&obj, 0) >= 1)
        {
            gItemSocketOptionSystem.ApplyBonusSocketOptions(&obj);
            gItemSocketOptionSystem.ApplyElementSetOptions(&obj);
        }
    }
    gObjInventoryPetBuffs(obj.m_Index);
}

void ApplyMasterAdditions(OBJECT_DATA& obj)
{
    const MasterFigureValues& m = obj.MasterEffects;
    obj.AddLife = calc::AddFloat(obj.AddLife, m.Life);
    obj.AddBP = calc::AddFloat(obj.AddBP, m.BP);
    obj.AddShield = calc::AddFloat(obj.AddShield, m.Shield);
    obj.AddMana = calc::AddFloat(obj.AddMana, m.Mana);
    obj.AddMana += static_cast<int>(m.ManaPercent * static_cast<float>(obj.MaxMana) / 100.0f);

    if (!gObjIndexInRange(obj.m_Index))
        return;
    if (calc::HasBuff(obj, 136) && m.Buff136BPPercent > 0.0f)
        obj.AddBP += static_cast<int>(static_cast<float>(obj.MaxBP) * m.Buff136BPPercent / 100.0f);
    if (calc::HasBuff(obj, 140))
    {
        const int percent = obj.ManaShieldManaRate + gConfigArdo.WizardSkill.ManaShieldManaRate;
        obj.AddMana += static_cast<int>(percent * obj.MaxMana / 100);
    }
}

void ApplyExperienceAndBuff152(OBJECT_DATA& obj)
{
    obj.NextExp = gObjLevelExperience(obj.Level);
    // The wings 6424-6426 once added 8 to the stored experience on every run; the stored experience is not
    // a figure of this run, so it is left alone (their experience bonus is the one of the bonus items).
    if (gObjIndexInRange(obj.m_Index) && calc::HasBuff(obj, 152))
    {
        const float v = obj.MasterEffects.Buff152Addition;
        ForCurse(obj, [&](int& x) { x = calc::AddFloat(x, v); });
        obj.DamageMin = calc::AddFloat(obj.DamageMin, v);
        obj.DamageMax = calc::AddFloat(obj.DamageMax, v);
        ForMagic(obj, [&](int& x) { x = calc::AddFloat(x, v); });
    }
}

void ApplyAmmunition(OBJECT_DATA& obj)
{
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    auto rate = [](int level) { return level == 1 ? 0.03 : level == 2 ? 0.05 : level == 3 ? 0.07 : 0.0; };
    auto raise = [](int& x, double r) { x += static_cast<uint16_t>(static_cast<int>(x * r + 1)); };
    const int kind = right.GetWeaponKind();
    if (kind == 7 && left.m_Code == 2063 && left.m_Level >= 1 && left.m_Level <= 3)
    {
        raise(obj.DamageLeftMin, rate(left.m_Level));
        raise(obj.DamageLeftMax, rate(left.m_Level));
    }
    else if (kind == 8 && left.m_Code == 2055 && left.m_Level >= 1 && left.m_Level <= 3)
    {
        raise(obj.DamageRightMin, rate(left.m_Level));
        raise(obj.DamageRightMax, rate(left.m_Level));
    }
}

void ApplyDualWield(OBJECT_DATA& obj)
{
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (!Present(right) || !Present(left) || right.m_Code >= 2048 || left.m_Code >= 2048)
        return;
    if (obj.Class == 1 || obj.Class == 3 || obj.Class == 4)
    {
        int percent = 55;
        if ((obj.Class == 1 || obj.Class == 3) && right.m_Code == left.m_Code)
        {
            gLog.LogAdd("[CRenewal][%s][%s] Use Same Weapon in both hands => Bonus AttackDamage", obj.AccountID,
                        obj.Name);
            percent = 65;
        }
        ForPhysical(obj, [&](int& x) { x = x * percent / 100; });
    }
    else if (obj.Class == 6)
    {
        obj.DamageRightMin = obj.DamageRightMin * 60 / 100;
        obj.DamageLeftMin = obj.DamageLeftMin * 60 / 100;
        obj.DamageRightMax = obj.DamageRightMax * 65 / 100;
        obj.DamageLeftMax = obj.DamageLeftMax * 65 / 100;
    }
}

void ApplyPetsSecondGroup(OBJECT_DATA& obj)
{
    if (obj.Type != OBJ_USER)
        return;
    const CConfigread& s = gConfigread;
    if (PetAt(obj, 6720, true))
    {
        ForEight(obj, [&](int& x) { x = calc::AddPercent(x, s.DemonAddDamagePercent); });
        AddSpeeds(obj, s.DemonAddAttackSpeed);
    }
    else if (PetAt(obj, 6721, true))
        obj.AddLife += s.GuardianAngelAddLifeValue;
    else if (PetAt(obj, 6736, true))
    {
        obj.Defense += s.PandaPetAddDefenseValue;
        obj.MagicDefense += s.PandaPetAddDefenseValue;
    }
}

RefillValues TrimAndRefill(OBJECT_DATA& obj)
{
    if (obj.Shield > obj.AddShield + obj.MaxShield)
    {
        obj.Shield = obj.AddShield + obj.MaxShield;
        GCReFillSend(obj.m_Index, static_cast<int>(obj.Life), REFILL_CURRENT, 0, obj.Shield);
    }
    RefillValues r;
    r.Shield = obj.MaxShield + obj.AddShield;
    r.Mana = static_cast<int>(obj.AddMana + obj.MaxMana);
    r.Life = static_cast<int>(obj.AddLife + obj.MaxLife);
    if (calc::Playing(obj))
    {
        if (calc::HasBuff(obj, 174))
            r.Shield = obj.MaxShield / 2 + obj.AddShield / 2;
        if (calc::HasBuff(obj, 175))
            r.Mana = static_cast<int>(obj.AddMana / 2 + obj.MaxMana * 0.5);
        if (calc::HasBuff(obj, 177))
            r.Life = static_cast<int>(obj.AddLife / 2 + obj.MaxLife * 0.5);
    }
    return r;
}

void ClampDamage(OBJECT_DATA& obj)
{
    obj.DamageLeftMin = std::min(obj.DamageLeftMin, obj.DamageLeftMax);
    obj.DamageRightMin = std::min(obj.DamageRightMin, obj.DamageRightMax);
    obj.MagicDamageMin = std::min(obj.MagicDamageMin, obj.MagicDamageMax);
}

void SendFigures(OBJECT_DATA& obj, const RefillValues& refill)
{
    GCReFillSend(obj.m_Index, refill.Life, REFILL_MAXIMUM, 0, refill.Shield);
    GCManaSend(obj.m_Index, refill.Mana, REFILL_MAXIMUM, 0, obj.MaxBP + obj.AddBP);
    GCStatSpecializeInfoSend(&obj);
    GCCharacterInfoRefreshSend(&obj);
    gObjCalcDerivedStats(&obj, 0);
    ExtendedCharacterFigures figures;
    gObjFillExtendedCharacterFigures(obj, figures);
    GCCharacterStatsSend(&obj, figures);
    GCCharacterBonusInfoSend(&obj, figures);
    gObjCalcManaRecovery(&obj);
    figures.ManaRecovery = obj.StatManaRecovery;
    GCCharacterStatPointsSend(&obj, figures);
}
}
