#include "world/combat/calc_character_steps.h"

#include "common/log.h"
#include "world/combat/calc_character.h"
#include "world/combat/calc_common.h"
#include "world/combat/derived_stats.h"
#include "world/combat/item_option_bonuses.h"
#include "world/combat/set_item_options.h"
#include "world/combat/stat_specialize.h"
#include "world/frame/common_server_cfg.h"
#include "world/frame/config_ardo.h"
#include "world/frame/config_read.h"
#include "world/frame/lua_host.h"
#include "world/items/item_380.h"
#include "world/items/item_attribute.h"
#include "world/items/socket_option.h"
#include "world/objects/object_table.h"
#include "world/skills/buff_operations.h"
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
void ForPhysical(CharacterFigures& fig, auto&& f)
{
    f(fig.DamageRightMin);
    f(fig.DamageRightMax);
    f(fig.DamageLeftMin);
    f(fig.DamageLeftMax);
}
void ForMagic(CharacterFigures& fig, auto&& f)
{
    f(fig.MagicDamageMin);
    f(fig.MagicDamageMax);
}
void ForCurse(CharacterFigures& fig, auto&& f)
{
    f(fig.CurseDamageMin);
    f(fig.CurseDamageMax);
}
void ForEight(CharacterFigures& fig, auto&& f)
{
    ForPhysical(fig, f);
    ForMagic(fig, f);
    ForCurse(fig, f);
}
void AddEight(CharacterFigures& fig, int value)
{
    ForEight(fig, [&](int& x) { x += value; });
}
void RaisePhysicalAndMagic(CharacterFigures& fig, int physicalPercent, int magicPercent)
{
    ForPhysical(fig, [&](int& x) { x = calc::AddPercent(x, physicalPercent); });
    ForMagic(fig, [&](int& x) { x = calc::AddPercent(x, magicPercent); });
}
void AddSpeeds(OBJECT_DATA& obj, CharacterFigures& fig, int value)
{
    obj.AttackSpeed += value;
    fig.MagicSpeed += value;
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

void CallMagicScript(OBJECT_DATA& obj, CharacterFigures& fig, int energy, CLuaHost& script)
{
    static constexpr std::array<const char*, 8> kMagicFunctions = {
        "WizardMagicDamageCalc",  "KnightMagicDamageCalc",   "ElfMagicDamageCalc",
        "GladiatorMagicDamageCalc", "LordMagicDamageCalc",   "SummonerMagicDamageCalc",
        "RageFighterMagicDamageCalc", "GrowLancerMagicDamageCalc"};
    if (obj.Class > 7)
        return;
    // Figures a failed call would keep must not carry the last run's items over into this one.
    fig.MagicDamageMin = fig.MagicDamageMax = fig.CurseDamageMin = fig.CurseDamageMax = 0;
    if (obj.Class == 5)
        luacall_Generic_Call(script, kMagicFunctions[5], "i>iiii", energy, &fig.MagicDamageMin,
                             &fig.MagicDamageMax, &fig.CurseDamageMin, &fig.CurseDamageMax);
    else
        luacall_Generic_Call(script, kMagicFunctions[obj.Class], "i>ii", energy, &fig.MagicDamageMin,
                             &fig.MagicDamageMax);
}
}

void ResetFigures(OBJECT_DATA& obj, CharacterFigures& fig)
{
    obj.AddLife = 0;
    obj.AddMana = 0;
    obj.AddBP = 0;
    obj.AddShield = 0;
    obj.DamageReflect = 0;
    fig.MonsterZenBonus = 0;
    fig.MasteryShieldValue = 0;
    fig.LifeOnKill = 0;
    fig.ManaOnKill = 0;
    fig.LifeRegenBonus = 0;
    fig.DamageDecrease = 0;
    fig.DamageDecreaseSkill = 0;
    fig.RightHandSkill66 = 0;
    // Only a summoner's book sets it; without one it must not keep the last book's value.
    fig.BookCursePower = 0;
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

void RunItemLoop(OBJECT_DATA& obj, CharacterFigures& fig)
{
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
        // 4.1
        fig.SetDamage = fig.SetDamageMin = fig.SetDamageMax = 0;
        fig.SetMagicPercent = fig.SetMagic = fig.SetDefense = fig.SetOption168 = fig.SocketSum26 = 0;
        fig.SetShieldDefense = 0.0f;
        fig.SetOption188 = fig.SetOption189 = fig.SetOption190 = 0;
        fig.DefensePercent = fig.ExtraDamage = 0;
        fig.SetOption175 = fig.CriticalDamageAdd = fig.SetOption177 = fig.ExcellentDamageAdd = fig.SocketSum18 = 0;
        fig.SocketSetSum44 = fig.SocketSetSum45 = fig.SetOption183 = fig.SetOption169 = 0;
        fig.SetOption185 = 0;
        fig.FullSetActive = 0;
        fig.AddStrength = fig.AddDexterity = fig.AddVitality = fig.AddEnergy = fig.AddLeadership = 0;
        obj.AddBP = 0;
        obj.AddShield = 0;
        std::fill(std::begin(fig.AddResistance), std::end(fig.AddResistance), 0);
        // TODO(build): zero the five StatSpecSlots of the per-user record (stat specialisation)
        // 4.2
        gObjReapplyBuffPoolEffects(&obj);
        // 4.3
        gObjCalcSetItemStatBonus(&obj, fig);
        gObjCalcSetItemOptions(&obj, fig);
        // 4.4
        if (calc::Playing(obj))
        {
            gItemSocketOptionSystem.ClearUserSocketOptions(&obj);
            gItemSocketOptionSystem.ApplySeedOptions(&obj, 1);
        }
        // 4.5
        gMasterLevelSkillTreeSystem.ApplyPassiveSkills(&obj, Inv(obj, EQUIP_RIGHT_HAND).GetWeaponKind());
        gMasterLevelSkillTreeSystem.ApplyPassiveSkills(&obj, Inv(obj, EQUIP_LEFT_HAND).GetWeaponKind());
        ApplyWingMasterValue(&obj, Inv(obj, EQUIP_WINGS).m_Code);
        ApplyPetMasterValue(&obj, Inv(obj, EQUIP_PET).m_Code);
        // 4.6
        if (calc::Playing(obj))
        {
            fig.AddVitality += calc::BuffValue(obj, 130);
            fig.AddVitality += calc::BuffValue(obj, 155);
        }
        if (calc::HasBuff(obj, 142) || calc::HasBuff(obj, 161))
        {
            const int v = calc::EffectTotal(obj, 103);
            fig.AddStrength += v;
            fig.AddDexterity += v;
            fig.AddVitality += v;
            fig.AddEnergy += v;
            fig.AddLeadership += v;
        }
        // 4.7
        bool again = false;
        if (gConfigread.CheckValidItem == 1)
        {
            for (int pos = 0; pos < EQUIP_COUNT; ++pos)
            {
                CItem& item = Inv(obj, pos);
                if (Present(item) && item.m_Valid != 0 && !gObjCheckItemRequirements(obj, fig, item))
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

void ApplyPentagram(OBJECT_DATA& obj, CharacterFigures& fig)
{
    CItem& pentagram = Inv(obj, EQUIP_PENTAGRAM);
    if (!Present(pentagram))
    {
        // TODO(build): CPentagramSystem::ClearPentagramFigures (user index) of the pentagram system
        return;
    }
    if (gConfigread.CheckValidItem == 1 && !gObjCheckItemRequirements(obj, fig, pentagram))
    {
        pentagram.m_Valid = 0;
        return;
    }
    pentagram.m_Valid = 1;
    // TODO(build): CPentagramSystem::CalcPentagramFigures (user index, item) of the pentagram system
}

StatTotals TakeTotals(const OBJECT_DATA& obj, const CharacterFigures& fig)
{
    return {obj.Strength + fig.AddStrength, obj.Dexterity + fig.AddDexterity, obj.Vitality + fig.AddVitality,
            obj.Energy + fig.AddEnergy, obj.Leadership + fig.AddLeadership};
}

void CalcPhysicalDamage(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t)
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
        fig.DamageRightMin = fig.DamageLeftMin = lo;
        fig.DamageRightMax = fig.DamageLeftMax = hi;
    }

    // 9: master weapon values by class group.
    const MasterFigureValues& m = fig.Master;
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
    fig.DamageRightMin = calc::AddFloat(fig.DamageRightMin, addMin);
    fig.DamageLeftMin = calc::AddFloat(fig.DamageLeftMin, addMin);
    fig.DamageRightMax = calc::AddFloat(fig.DamageRightMax, addMax);
    fig.DamageLeftMax = calc::AddFloat(fig.DamageLeftMax, addMax);
    gStatSpecialize.Calc(&obj, 1);
}

void AddWingDamage(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (!Counts(wings))
        return;
    const int share = Opt4Share(wings) * calc::SpecialOptionCount(wings, 80);
    const int level = (wings.m_Level + 20) * 5 * calc::SpecialOptionCount(wings, 93);
    ForPhysical(fig, [&](int& x) { x += share + level; });
}

void AddHandDamage(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (Present(right))
    {
        if (right.m_Valid != 0)
        {
            // Staffs and books deal half their physical damage.
            const bool halved = right.m_Code >= 2560 && right.m_Code <= 3072;
            fig.DamageRightMin += halved ? right.m_DamageMin / 2 : right.m_DamageMin;
            fig.DamageRightMax += halved ? right.m_DamageMax / 2 : right.m_DamageMax;
        }
        if (right.m_Skill66 != 0)
            fig.RightHandSkill66 = 1;
        if (Counts(right))
        {
            const int share = Opt4Share(right) * calc::SpecialOptionCount(right, 80);
            fig.DamageRightMin += share;
            fig.DamageRightMax += share;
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
                fig.DamageRightMin += left.m_DamageMin + share;
                fig.DamageRightMax += left.m_DamageMax + share;
            }
        }
        else
        {
            fig.DamageLeftMin += left.m_DamageMin + share;
            fig.DamageLeftMax += left.m_DamageMax + share;
        }
    }
}

void CalcCriticalRates(OBJECT_DATA& obj, CharacterFigures& fig)
{
    int critical = 0;
    for (int pos = 0; pos <= EQUIP_WINGS; ++pos)
    {
        const CItem& item = Inv(obj, pos);
        if (Counts(item))
            critical += 5 * calc::SpecialOptionCount(item, 84);
    }
    fig.CriticalDamageRate = critical;
    fig.ExcellentDamageRate = 0;
    if (calc::Playing(obj))
    {
        fig.CriticalDamageRate += calc::EffectTotal(obj, 55);
        fig.ExcellentDamageRate = calc::EffectTotal(obj, 56);
    }
}

void CalcMagicDamage(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, CLuaHost& script)
{
    CallMagicScript(obj, fig, t.E, script);
    gStatSpecialize.Calc(&obj, 9);
    gStatSpecialize.Calc(&obj, 10);

    const MasterFigureValues& m = fig.Master;
    auto addMagic = [&](float lo, float hi) {
        fig.MagicDamageMin = calc::AddFloat(fig.MagicDamageMin, lo);
        fig.MagicDamageMax = calc::AddFloat(fig.MagicDamageMax, hi);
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
        ForMagic(fig, [&](int& x) { x += share * calc::SpecialOptionCount(wings, 81); });
        ForCurse(fig, [&](int& x) { x += share * calc::SpecialOptionCount(wings, 113); });
        const int level = (wings.m_Level + 20) * 5 * calc::SpecialOptionCount(wings, 93);
        ForMagic(fig, [&](int& x) { x += level; });
        ForCurse(fig, [&](int& x) { x += level; });
    }
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    if (Present(right))
    {
        static constexpr std::array<int, 8> kMagicSwords = {21, 23, 25, 28, 30, 31, 44, 55};
        const bool sword = std::find(kMagicSwords.begin(), kMagicSwords.end(), right.m_Code) != kMagicSwords.end();
        right.AddSpecialOptionValue(fig.MagicDamageMin, sword ? 80 : 81);
        right.AddSpecialOptionValue(fig.MagicDamageMax, sword ? 80 : 81);
    }
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (Present(left))
    {
        left.AddSpecialOptionValue(fig.CurseDamageMin, 113);
        left.AddSpecialOptionValue(fig.CurseDamageMax, 113);
    }
}

void CalcSpeeds(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, CLuaHost& script)
{
    fig.AttackRating = (t.D + t.S) / 2 + Inv(obj, EQUIP_GLOVES).GetDefenseWithOption();
    obj.AttackSpeed = 0;
    fig.MagicSpeed = 0;
    luacall_Generic_Call(script, "CalcAttackSpeed", "ii>ii", static_cast<int>(obj.Class), t.D, &obj.AttackSpeed,
                         &fig.MagicSpeed);
    gStatSpecialize.Calc(&obj, 5);

    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    const bool rightWeapon = IsSpeedWeapon(right) && right.m_Valid != 0;
    const bool leftWeapon = IsSpeedWeapon(left) && left.m_Valid != 0;
    if (rightWeapon && leftWeapon)
        AddSpeeds(obj, fig, (right.m_AttackSpeed + left.m_AttackSpeed) / 2);
    else if (rightWeapon)
        AddSpeeds(obj, fig, right.m_AttackSpeed);
    else if (leftWeapon)
        AddSpeeds(obj, fig, left.m_AttackSpeed);
    for (int pos : {EQUIP_GLOVES, EQUIP_PET, EQUIP_PENDANT})
    {
        const CItem& item = Inv(obj, pos);
        if (Present(item) && item.m_Valid != 0)
            AddSpeeds(obj, fig, item.m_AttackSpeed);
    }
    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (wings.m_Code == 6412 && wings.m_Valid == 1)
        AddEight(fig, (wings.m_Level + 20) * 5);
}

void AddMasterStats(CharacterFigures& fig)
{
    const MasterFigureValues& m = fig.Master;
    if (m.EnergyBonus > 0)
        fig.AddEnergy += m.EnergyBonus;
    if (m.StrengthBonus > 0)
        fig.AddStrength += m.StrengthBonus;
    if (m.DexterityBonus > 0)
        fig.AddDexterity += m.DexterityBonus;
    if (m.VitalityBonus > 0)
        fig.AddVitality += m.VitalityBonus;
    if (m.LeadershipBonus > 0)
        fig.AddLeadership += m.LeadershipBonus;
}

void ApplyRingsFirstGroup(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const CConfigread& s = gConfigread;
    if (RingAt(obj, 6676))
    {
        RaisePhysicalAndMagic(fig, s.WizardRingAddDamagePercent, s.WizardRingAddMagicDamagePercent);
        AddSpeeds(obj, fig, s.WizardRingAddAttackSpeed);
    }
    if (RingAt(obj, 6763))
    {
        RaisePhysicalAndMagic(fig, s.LethalRingAddDamagePercent, s.LethalRingAddMagicDamagePercent);
        AddSpeeds(obj, fig, s.LethalRingAddAttackSpeed);
    }
    // The unicorn's defence is added with the other flat defences after the defence step (step 23 area);
    // here CalcDefense would overwrite it.
    const CItem& pet = Inv(obj, EQUIP_PET);
    if (pet.m_Code == 6779 && !calc::Expired(pet))
    {
        RaisePhysicalAndMagic(fig, s.EliteSkeletonPetAddDamagePercent, s.EliteSkeletonPetAddDamagePercent);
        AddSpeeds(obj, fig, s.EliteSkeletonPetAddAttackSpeed);
    }
}

void CalcAttackInterval(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const int speed = obj.Class == 0 ? 2 * fig.MagicSpeed : obj.AttackSpeed;
    const int interval =
        static_cast<int>(static_cast<float>(gAttackSpeedTimeLimit) - static_cast<float>(speed) * gDecTimePerAttackSpeed);
    fig.AttackIntervalMs = std::max(interval, gMinimumAttackSpeedTime);
}

void CalcSuccessRates(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, CLuaHost& script)
{
    const int cls = obj.Class;
    const int level = calc::LevelAndMaster(obj);
    fig.AttackSuccessRatePvM = 0;
    fig.DefenseSuccessRatePvM = 0;
    fig.AttackSuccessRatePvP = 0.0;
    fig.DefenseSuccessRatePvP = 0.0;
    luacall_Generic_Call(script, "CalcAttackSuccessRate_PvM", "iiiii>i", cls, t.S, t.D, t.L, level,
                         &fig.AttackSuccessRatePvM);
    luacall_Generic_Call(script, "CalcDefenseSuccessRate_PvM", "ii>i", cls, t.D, &fig.DefenseSuccessRatePvM);
    const int dexterityNow = obj.Dexterity + fig.AddDexterity;
    luacall_Generic_Call(script, "CalcAttackSuccessRate_PvP", "iii>d", cls, dexterityNow, level,
                         &fig.AttackSuccessRatePvP);
    luacall_Generic_Call(script, "CalcDefenseSuccessRate_PvP", "iii>d", cls, dexterityNow, level,
                         &fig.DefenseSuccessRatePvP);
    for (int code : {2, 3, 6, 7})
        gStatSpecialize.Calc(&obj, code);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (Present(left) && left.m_Valid != 0)
    {
        fig.DefenseSuccessRatePvM += left.m_BlockingRate;
        left.AddSpecialOptionValue(fig.DefenseSuccessRatePvM, 82);
    }
}

ArmourTally CheckArmourSet(OBJECT_DATA& obj, CharacterFigures& fig)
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
        fig.DefenseSuccessRatePvM += fig.DefenseSuccessRatePvM / 10;
    return tally;
}

void AddMasterDefenseSuccess(CharacterFigures& fig)
{
    const MasterFigureValues& m = fig.Master;
    if (m.DefenseSuccess > 0.0f)
        fig.DefenseSuccessRatePvM = calc::AddFloat(fig.DefenseSuccessRatePvM, m.DefenseSuccess);
    for (float v : m.DefenseSuccessMore)
        fig.DefenseSuccessRatePvM = calc::AddFloat(fig.DefenseSuccessRatePvM, v);
}

void CalcDefense(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, const ArmourTally& tally,
                 CLuaHost& script)
{
    obj.Defense = 0;
    luacall_Generic_Call(script, "CalcDefense", "ii>i", static_cast<int>(obj.Class), t.D, &obj.Defense);
    gStatSpecialize.Calc(&obj, 4);
    for (int pos : {EQUIP_HELM, EQUIP_ARMOUR, EQUIP_PANTS, EQUIP_GLOVES, EQUIP_BOOTS, EQUIP_LEFT_HAND, EQUIP_WINGS})
        obj.Defense += Inv(obj, pos).GetDefenseWithOption();

    const CItem* mount = calc::RiddenMount(obj, fig);
    if (mount != nullptr && mount->m_Code == 6660 && mount->m_Durability > 0.0f)
        obj.Defense = mount->m_PetLevel * 2 + 5 + t.D / 20 + obj.Defense;

    if (fig.DefenseSuccessRatePvM != 0 && tally.Tallied && tally.Pieces > 4)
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

    // 22, in float.
    const MasterFigureValues& m = fig.Master;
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

void ApplyRingsSecondGroup(OBJECT_DATA& obj, CharacterFigures& fig)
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
        ForPhysical(fig, [&](int& x) { x += value; });
        ForMagic(fig, [&](int& x) { x += value; });
        ForCurse(fig, [&](int& x) { x += value; });
    };

    if (wornAtLevel(6666, 5))
        obj.AddLife = static_cast<int>(obj.MaxLife * 20) / 100;
    else if (worn(6695))
    {
        obj.Defense += obj.Defense * s.EliteSkeletonRingAddDefensePercent / 100;
        obj.AddLife += calc::LevelAndMaster(obj);
    }
    else if (worn(6697))
        RaisePhysicalAndMagic(fig, s.ChristmasRingAddDamageValue, s.ChristmasRingAddMagicDamageValue);
    else if (worn(6698))
    {
        for (int8_t& r : fig.AddResistance)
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
        RaisePhysicalAndMagic(fig, s.DecorationRingAddDamagePercent, s.DecorationRingAddDamagePercent);
        AddSpeeds(obj, fig, s.DecorationRingAddAttackSpeed);
    }
    else if (wornLive(6826))
    {
        RaisePhysicalAndMagic(fig, s.BlessedDecorationRingAddDamagePercent, s.BlessedDecorationRingAddDamagePercent);
        AddSpeeds(obj, fig, s.BlessedDecorationRingAddAttackSpeed);
    }
    else if (worn(6924))
    {
        addAll(s.DarkTransformRingAddDamageValue);
        AddSpeeds(obj, fig, s.DarkTransformRingAddAttackSpeed);
        obj.Defense += s.DarkTransformRingAddDefenseValue;
        obj.AddLife += s.DarkTransformRingAddLifeValue;
    }
}

void ApplyAngelAndWingOptions(OBJECT_DATA& obj, CharacterFigures& fig)
{
    if (PetAt(obj, 6656, false))
        obj.AddLife += gConfigread.AngelAddLifeValue;

    const CItem& wings = Inv(obj, EQUIP_WINGS);
    if (!Counts(wings))
        return;
    obj.AddLife += (wings.m_Level + 10) * 5 * calc::SpecialOptionCount(wings, 100);
    obj.AddMana += (wings.m_Level + 10) * 5 * calc::SpecialOptionCount(wings, 101);
    // TODO(build): + the wings' own leadership bonus (valid wings only) of the item value object
    fig.AddLeadership += (wings.m_Level + 2) * 5 * calc::SpecialOptionCount(wings, 105);
}

void ApplyMountAndRaven(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const CItem* mount = calc::RiddenMount(obj, fig);
    if (mount != nullptr && mount->m_Code == 6659 && Counts(*mount))
        obj.AddBP += 50 * calc::SpecialOptionCount(*mount, 103);
    if (fig.RavenSuppressed == 0)
    {
        const CItem& raven = Inv(obj, fig.RavenPosition);
        if (fig.RavenPosition != 0 && raven.m_Code == 6661 && raven.m_PetInUse != 0)
        {
            // TODO(build): CDarkSpirit::Setup (owner index, raven item) of the raven
        }
    }
    if (mount != nullptr && mount->m_Code == 6693 && mount->m_Excellent == 4 && mount->m_Durability > 0.0f)
    {
        obj.AddLife += 200;
        obj.AddMana += 200;
        ForMagic(fig, [](int& x) { x = calc::AddPercent(x, 16); });
    }
}

void ApplyBookAndCompanions(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    if (obj.Class == 5 && Present(left))
        fig.BookCursePower = left.m_Valid != 0 ? left.m_CursePower : 0;
    AddEight(fig, calc::CompanionOption(obj, 1));
    AddEight(fig, calc::CompanionOption(obj, 7));
}

void ApplyJewelleryPercents(OBJECT_DATA& obj, CharacterFigures& /*fig*/)
{
    Inv(obj, EQUIP_PENDANT).AddSpecialOptionPercent(obj.AddBP, obj.MaxBP, 173);
    for (int pos : {EQUIP_RING1, EQUIP_RING2})
        Inv(obj, pos).AddSpecialOptionPercent(obj.AddMana, static_cast<int>(obj.MaxMana), 172);
}

void CalcResistances(OBJECT_DATA& obj, CharacterFigures& fig)
{
    for (int i = 0; i < RESISTANCE_COUNT; ++i)
    {
        uint8_t best = 0;
        for (int pos : {EQUIP_PENDANT, EQUIP_RING1, EQUIP_RING2})
            best = std::max(best, Inv(obj, pos).m_Resistance[i]);
        fig.Resistance[i] = best;
    }
    auto raise = [&](int i, float value) {
        fig.Resistance[i] = static_cast<uint8_t>(fig.Resistance[i] + static_cast<int8_t>(static_cast<int>(value)));
    };
    raise(1, fig.Master.ResistPoison);
    raise(2, fig.Master.ResistLightning);
    raise(0, fig.Master.ResistIce);
}

void ApplyItemSystems(OBJECT_DATA& obj, CharacterFigures& fig)
{
    fig.AccessoryBonus171 = fig.AccessoryBonus172 = fig.AccessoryBonus173 = 0;
    fig.AccessoryBonus174 = fig.AccessoryBonus175 = fig.AccessoryBonus176 = 0;
    gObjCalcAccessoryBonuses(&obj, fig);
    gItemSystemFor380.ApplyItem380Options(&obj);
    // TODO(build): CJewelOfHarmonySystem::ApplyHarmonyEffects (character) of the harmony system
    if (calc::Playing(obj))
    {
        gItemSocketOptionSystem.ClearUserSocketOptions(&obj);
        if (gItemSocketOptionSystem.ApplySeedOptions(&obj, 0) >= 1)
        {
            gItemSocketOptionSystem.ApplyBonusSocketOptions(&obj);
            gItemSocketOptionSystem.ApplyElementSetOptions(&obj);
        }
    }
    // TODO(build): gObjInventoryPetBuffs (player): the buffs of the per-user item slots (world objects)
}

void ApplyMasterAdditions(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const MasterFigureValues& m = fig.Master;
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
        obj.AddMana += static_cast<int>((fig.ManaShieldBonus + gConfigArdo.WizardSkill.ManaShieldManaRate) * obj.MaxMana / 100);
}

void ApplyExperienceAndBuff152(OBJECT_DATA& obj, CharacterFigures& fig)
{
    // TODO(build): NextExp = the level-experience table's entry for Level (world objects)
    // The wings 6424-6426 once added 8 to the stored experience on every run; the stored experience is not
    // a figure of this run, so it is left alone (their experience bonus is the one of the bonus items).
    if (gObjIndexInRange(obj.m_Index) && calc::HasBuff(obj, 152))
    {
        const float v = fig.Master.Buff152Addition;
        ForCurse(fig, [&](int& x) { x = calc::AddFloat(x, v); });
        obj.DamageMin = calc::AddFloat(obj.DamageMin, v);
        obj.DamageMax = calc::AddFloat(obj.DamageMax, v);
        ForMagic(fig, [&](int& x) { x = calc::AddFloat(x, v); });
    }
}

void ApplyAmmunition(OBJECT_DATA& obj, CharacterFigures& fig)
{
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    auto rate = [](int level) { return level == 1 ? 0.03 : level == 2 ? 0.05 : level == 3 ? 0.07 : 0.0; };
    auto raise = [](int& x, double r) { x += static_cast<uint16_t>(static_cast<int>(x * r + 1)); };
    const int kind = right.GetWeaponKind();
    if (kind == 7 && left.m_Code == 2063 && left.m_Level >= 1 && left.m_Level <= 3)
    {
        raise(fig.DamageLeftMin, rate(left.m_Level));
        raise(fig.DamageLeftMax, rate(left.m_Level));
    }
    else if (kind == 8 && left.m_Code == 2055 && left.m_Level >= 1 && left.m_Level <= 3)
    {
        raise(fig.DamageRightMin, rate(left.m_Level));
        raise(fig.DamageRightMax, rate(left.m_Level));
    }
}

void ApplyDualWield(OBJECT_DATA& obj, CharacterFigures& fig)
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
        ForPhysical(fig, [&](int& x) { x = x * percent / 100; });
    }
    else if (obj.Class == 6)
    {
        fig.DamageRightMin = fig.DamageRightMin * 60 / 100;
        fig.DamageLeftMin = fig.DamageLeftMin * 60 / 100;
        fig.DamageRightMax = fig.DamageRightMax * 65 / 100;
        fig.DamageLeftMax = fig.DamageLeftMax * 65 / 100;
    }
}

void ApplyPetsSecondGroup(OBJECT_DATA& obj, CharacterFigures& fig)
{
    if (obj.Type != OBJ_USER)
        return;
    const CConfigread& s = gConfigread;
    if (PetAt(obj, 6720, true))
    {
        ForEight(fig, [&](int& x) { x = calc::AddPercent(x, s.DemonAddDamagePercent); });
        AddSpeeds(obj, fig, s.DemonAddAttackSpeed);
    }
    else if (PetAt(obj, 6721, true))
        obj.AddLife += s.GuardianAngelAddLifeValue;
    else if (PetAt(obj, 6736, true))
    {
        obj.Defense += s.PandaPetAddDefenseValue;
        obj.MagicDefense += s.PandaPetAddDefenseValue;
    }
}

RefillValues TrimAndRefill(OBJECT_DATA& obj, CharacterFigures& /*fig*/)
{
    if (obj.Shield > obj.AddShield + obj.MaxShield)
    {
        obj.Shield = obj.AddShield + obj.MaxShield;
        // TODO(build): GCReFillSend (index, trunc(Life), 0xFF, 0, Shield) of the client protocol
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

void ClampDamage(CharacterFigures& fig)
{
    fig.DamageLeftMin = std::min(fig.DamageLeftMin, fig.DamageLeftMax);
    fig.DamageRightMin = std::min(fig.DamageRightMin, fig.DamageRightMax);
    fig.MagicDamageMin = std::min(fig.MagicDamageMin, fig.MagicDamageMax);
}

void SendFigures(OBJECT_DATA& obj, CharacterFigures& fig, const RefillValues& refill)
{
    (void)refill;
    // TODO(build): GCReFillSend (index, refill.Life, 0xFE, 0, refill.Shield) and GCManaSend (index, refill.Mana,
    // 0xFE, 0, MaxBP + AddBP) of the client protocol; GCStatSpecializeInfoSend (object) of the stat
    // specialisation; GCCharacterInfoRefreshSend (index) of the client protocol
    gObjCalcDerivedStats(&obj, fig, 0);
    // TODO(build): GCCharacterStatsSend and GCCharacterBonusInfoSend (index) of the extended character messages
    gObjCalcManaRecovery(&obj, fig);
    // TODO(build): GCCharacterStatPointsSend (index) of the extended character messages
}
}
