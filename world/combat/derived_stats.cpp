#include "world/combat/derived_stats.h"

#include "world/combat/calc_common.h"
#include "world/combat/wing_tables.h"
#include "world/data/moments.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/objects/map.h"

#include <algorithm>

namespace
{
using calc::Inv;
using calc::Present;

float Positive(float value)
{
    return value > 0.0f ? value : 0.0f;
}

bool WingsPresent(const OBJECT_DATA& obj)
{
    const CItem& wings = Inv(obj, EQUIP_WINGS);
    return Present(wings) && GetItemWingGrade(wings.m_Code) != WING_GRADE_NONE && wings.m_Durability > 0.0f;
}
int WingGrade(const OBJECT_DATA& obj)
{
    return GetItemWingGrade(Inv(obj, EQUIP_WINGS).m_Code);
}
bool ExcellentBit(const CItem& item, int bit)
{
    return (item.m_Excellent & bit) != 0;
}
// Wings 6424-6426 worn with an excellent bit.
bool ThirdWings(const OBJECT_DATA& obj, int bit)
{
    const CItem& wings = Inv(obj, EQUIP_WINGS);
    return WingsPresent(obj) && wings.m_Code >= 6424 && wings.m_Code <= 6426 && ExcellentBit(wings, bit);
}
bool GradeWings(const OBJECT_DATA& obj, std::initializer_list<int> grades, int bit)
{
    if (!WingsPresent(obj) || !ExcellentBit(Inv(obj, EQUIP_WINGS), bit))
        return false;
    const int grade = WingGrade(obj);
    return std::find(grades.begin(), grades.end(), grade) != grades.end();
}
bool LeftHandShield(const OBJECT_DATA& obj)
{
    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    return left.GetWeaponKind() == 6 && left.m_Durability > 0.0f;
}
bool HandKind(const OBJECT_DATA& obj, int kind)
{
    return Inv(obj, EQUIP_RIGHT_HAND).GetWeaponKind() == kind || Inv(obj, EQUIP_LEFT_HAND).GetWeaponKind() == kind;
}
bool InSafeZone(const OBJECT_DATA& obj)
{
    if (!IsValidMapNumber(obj.MapNumber) || obj.X < 0 || obj.X > 255 || obj.Y < 0 || obj.Y > 255)
        return false;
    return (MapC[obj.MapNumber].GetCellAttribute(obj.X, obj.Y) & MAP_ATTR_SAFE) != 0;
}

float LifeRecovery(OBJECT_DATA& obj)
{
    const double life = obj.AddLife + obj.MaxLife;
    double r = 0.0;
    struct Source
    {
        int Position;
        int Excluded;
    };
    static constexpr Source kSources[3] = {{EQUIP_RING1, 6680}, {EQUIP_RING2, 6680}, {EQUIP_PENDANT, 6684}};
    if (obj.RegenMode == 0)
    {
        for (const Source& s : kSources)
        {
            const CItem& item = Inv(obj, s.Position);
            if (Present(item) && item.m_Code != s.Excluded && item.m_OptionLevel != 0 && item.m_Durability != 0.0f)
                r += item.m_OptionLevel;
        }
        const CItem& wings = Inv(obj, EQUIP_WINGS);
        if (Present(wings) && wings.m_SpecialOption[2] == 85 && wings.m_Durability != 0.0f)
            r += wings.m_OptionLevel;
        r += Positive(obj.MasterEffects.Effect307);
    }
    else
    {
        r = 3;
        for (const Source& s : kSources)
        {
            const CItem& item = Inv(obj, s.Position);
            if (!Present(item))
                continue;
            r = (item.m_OptionLevel != 0 && item.m_Code != s.Excluded) ? item.m_OptionLevel + 3 : 3;
            break;
        }
        r += Positive(obj.MasterEffects.Effect307);
        const int regen = calc::EffectTotal(obj, 53);
        if (regen > 0)
            r += regen;
    }
    double figure = r * life / 100;
    if (obj.LifeRecoveryAdd != 0)
        figure += obj.LifeRecoveryAdd;
    return static_cast<float>(std::min(life, figure));
}

float BPRecovery(OBJECT_DATA& obj)
{
    const bool safe = InSafeZone(obj);
    int s = safe ? 5 : 2;
    if (calc::HasBuff(obj, 97))
        s = safe ? 15 : 12;
    const int b = obj.AddBP + obj.MaxBP;
    s += obj.Class == 1 ? b * 5 / 100 : b * 3 / 100;
    if (obj.MasterEffects.Effect310 > 0.0f)
        s = static_cast<int>(static_cast<float>(s) + static_cast<float>(b) * obj.MasterEffects.Effect310 / 100.0f);
    if (calc::HasBuff(obj, 11))
        s += 8;
    return static_cast<float>(calc::User(obj).SocketSum26 + s);
}

float DamageAbsorb(OBJECT_DATA& obj)
{
    if (calc::HasBuff(obj, 34))
        return 100.0f;
    float figure = 0.0f;
    if (WingsPresent(obj))
    {
        int v = 1000;
        gObjApplyWingAbsorb(Inv(obj, EQUIP_WINGS), v);
        figure = static_cast<float>(v - 1000) / 1000.0f * 100.0f;
    }
    int companion = 0;
    if (gMomentHelperOption.Ask(&obj, 51, companion, nullptr))
        figure += static_cast<float>(companion);
    if (gMomentHelperOption.Ask(&obj, 54, companion, nullptr))
        figure = static_cast<float>(companion);
    const CItem& pet = Inv(obj, EQUIP_PET);
    if (pet.m_Code == 6656 && pet.m_Durability > 0.0f)
        figure += 20.0f;
    else if (pet.m_Code == 6721 && pet.m_Durability > 0.0f)
        figure += 30.0f;
    const CItem* mount = calc::RiddenMount(obj);
    if (mount != nullptr && mount->m_Durability > 0.0f)
    {
        if (mount->m_Code == 6659)
            figure += 10.0f;
        else if (mount->m_Code == 6660)
            figure += 30.0f;
    }
    for (int buff : {4, 140})
    {
        const int value = calc::BuffValue(obj, buff);
        if (value > 0)
            figure += static_cast<float>(static_cast<int>((value / 100) / 100.0));
    }
    if (mount != nullptr && mount->m_Code == 6693 && mount->m_Durability > 0.0f && ExcellentBit(*mount, 2))
        figure += 10.0f;
    return figure;
}

float WingDamageIncrease(OBJECT_DATA& obj)
{
    float figure = 0.0f;
    if (WingsPresent(obj))
    {
        const CItem& wings = Inv(obj, EQUIP_WINGS);
        int v = 1000;
        if (wings.m_Code == 6411)
            v = 1600;
        else
            ApplyWingAttackIncrease(wings, v);
        figure = static_cast<float>(v - 1000) / 1000.0f * 100.0f;
    }
    const CItem* mount = calc::RiddenMount(obj);
    if (mount != nullptr && mount->m_Durability > 0.0f)
    {
        if (mount->m_Code == 6659)
            figure += 15.0f;
        else if (mount->m_Code == 6693 && ExcellentBit(*mount, 1))
            figure += 10.0f;
    }
    if (calc::HasBuff(obj, 143))
        figure += obj.MasterEffects.Effect441;
    return figure;
}

void CalcWindowBlock(OBJECT_DATA& obj)
{
    const MasterFigureValues& m = obj.MasterEffects;
    const CItem& wings = Inv(obj, EQUIP_WINGS);

    obj.StatCriticalRate = static_cast<float>(obj.CriticalDamageRate) + m.Effect366 +
                           static_cast<float>(calc::BuffValue(obj, 148));
    if (calc::HasBuff(obj, 139))
        obj.StatCriticalRate += obj.MasterEffects.Buff139Bonus;

    obj.StatCriticalDamageAdd =
        static_cast<int16_t>(obj.CriticalDamageAdd + calc::CompanionOption(obj, 1) + calc::BuffValue(obj, 5));

    obj.StatExcellentRate = static_cast<float>(obj.ExcellentDamageRate) + Positive(m.Effect369);
    if (calc::HasBuff(obj, 149) && obj.CriticalBuffExtraValue > 0)
        obj.StatExcellentRate += static_cast<float>(obj.CriticalBuffExtraValue);
    if (ThirdWings(obj, 2))
        obj.StatExcellentRate += 14.0f;

    obj.StatExcellentDamageAdd = static_cast<int16_t>(obj.ExcellentDamageAdd + calc::CompanionOption(obj, 2));

    int damageAdd = obj.SocketSum18 + obj.AttackDamageBonus + calc::CompanionOption(obj, 3) + calc::BuffValue(obj, 179);
    if (calc::HasBuff(obj, 217))
        damageAdd += calc::EffectTotal(obj, 92);
    if (calc::HasBuff(obj, 220))
        damageAdd += calc::EffectTotal(obj, 92);
    obj.StatDamageAdd = static_cast<int16_t>(damageAdd);

    float ignore = 0.0f;
    if (Present(wings))
    {
        ignore = static_cast<float>(wings.GetWingExtraOption());
        const int grade = GetItemWingGrade(wings.m_Code);
        if ((grade == 13 || grade == 16 || grade == 18) && wings.m_Durability >= 1.0f && ExcellentBit(wings, 1))
            ignore += 5.0f;
    }
    ignore += static_cast<float>(calc::BuffValue(obj, 129) + obj.SocketSetSum45) + Positive(m.Effect371);
    if (calc::HasBuff(obj, 219) || calc::HasBuff(obj, 226))
        ignore += static_cast<float>(calc::EffectTotal(obj, 95)) / 100.0f;
    obj.StatIgnoreDefenseRate = ignore;

    obj.StatDamageDecrease =
        static_cast<uint8_t>(obj.DamageDecreaseSkill + obj.DamageDecrease + calc::CompanionOption(obj, 4));
    obj.StatDamageReflect = obj.DamageReflect;

    obj.StatLifeRecovery = LifeRecovery(obj);
    gObjCalcManaRecovery(&obj);

    obj.StatStunRate = HandKind(obj, 2) ? Positive(m.Effect354) : 0.0f;
    obj.StatStunResistance = static_cast<float>(m.StrongMindRate + obj.AccessoryBonus174);
    obj.StatQuadDamageRate = ThirdWings(obj, 4) ? 14.0f : m.Effect373;

    const CItem& left = Inv(obj, EQUIP_LEFT_HAND);
    obj.StatBlockRate = (m.Effect625 > 0.0f && LeftHandShield(obj)) ? static_cast<float>(left.m_BlockingRate * 10)
                                                                     : 0.0f;
    obj.StatDefenseAdd = static_cast<int16_t>(m.Effect626 + obj.SetOption185);

    float doubleRate = static_cast<float>(obj.SocketSetSum44) + m.Effect355 + m.Effect370;
    if (ThirdWings(obj, 1))
        doubleRate += 14.0f;
    if (GradeWings(obj, {17, 20}, 1))
        doubleRate += 4.0f;
    if (Inv(obj, EQUIP_RIGHT_HAND).GetWeaponKind() == 3)
        doubleRate += m.Effect705;
    obj.StatDoubleDamageRate = doubleRate;

    obj.StatFullManaRate = m.Effect367;

    float fullLife = 0.0f;
    if (GradeWings(obj, {13, 16, 18}, 4) || GradeWings(obj, {15, 21}, 2))
        fullLife = 5.0f;
    else if (GradeWings(obj, {17, 20}, 4))
        fullLife = 4.0f;
    obj.StatFullLifeRate = fullLife + Positive(m.Effect368);

    obj.StatBPRecovery = BPRecovery(obj);
    obj.StatDamageAbsorb = DamageAbsorb(obj);
    obj.StatShieldBlockRate = LeftHandShield(obj) ? Positive(m.Effect623) : 0.0f;
    const CItem& right = Inv(obj, EQUIP_RIGHT_HAND);
    obj.StatParryRate = (Present(right) && right.m_Durability > 0.0f) ? Positive(m.Effect624) : 0.0f;
    // StatLifeGainPerHit and StatShieldGainPerHit stay as the master skills set them: zeroing them here would
    // undo those skills for good, since nothing sets them again before the next hit.

    float fullReturn = 0.0f;
    const int code = wings.m_Code;
    if (ThirdWings(obj, 16))
        fullReturn = 14.0f;
    else if (WingsPresent(obj) && ExcellentBit(wings, 2) &&
             ((code >= 6180 && code <= 6184) || code == 6187 || code == 6194 || code == 6410 || code == 6412 ||
              code == 6414))
        fullReturn = 5.0f;
    obj.StatFullReturnRate = fullReturn + m.Effect316;

    obj.StatWingDamageIncrease = WingDamageIncrease(obj);

    const int q = (obj.AddShield + obj.MaxShield) / 30;
    const float l = static_cast<float>(q) / 10.0f + 1.0f;
    obj.StatShieldRecovery = l + l * m.Effect306 / 100.0f;
}

int RaiseByFlags(int value, uint8_t ownFlag, const uint8_t (&shared)[2])
{
    auto step = [](int x, double rate) { return static_cast<int>(x + x * rate); };
    if (ownFlag != 0)
        value = step(value, 0.1);
    for (uint8_t flag : shared)
    {
        if (flag != 0)
            value = step(value, 0.05);
    }
    return value;
}

int KindValue(const PentagramSelectorValue (&pairs)[2], int kind)
{
    int sum = 0;
    for (const PentagramSelectorValue& p : pairs)
    {
        if (p.Selector == kind)
            sum += p.Value;
    }
    return sum;
}
}

bool gObjHasPentagram(const OBJECT_DATA& obj)
{
    const CItem& item = Inv(obj, EQUIP_PENTAGRAM);
    if (!Present(item))
        return false;
    const int category = ItemCategory(item.m_Code);
    const int index = ItemIndex(item.m_Code);
    return (category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310);
}

void gObjCalcManaRecovery(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    const double mana = obj->AddMana + obj->MaxMana;
    float f = 0.037f;
    if (obj->MasterEffects.Effect303 > 0.0f)
        f += obj->MasterEffects.Effect303 / 100.0f;
    double figure = f * mana;
    if (obj->ManaRecoveryAdd != 0)
        figure += obj->ManaRecoveryAdd;
    obj->StatManaRecovery = static_cast<float>(std::min(mana, figure));
}

void gObjCalcElementalStats(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    OBJECT_DATA& o = *obj;
    const PentagramFigures& p = o.Pentagram;
    const bool pentagram = gObjHasPentagram(o);
    const CItem& item = Inv(o, EQUIP_PENTAGRAM);
    const int S = o.Strength;
    const int D = o.Dexterity;
    const int V = o.Vitality;
    const int E = o.Energy;

    // Attack, against monsters (kind 2) then users (kind 1).
    for (int kind : {2, 1})
    {
        const bool attacks = pentagram && item.m_Valid != 0;
        const int pmin = attacks ? RaiseByFlags(item.m_DamageMin, p.DamageFlag, p.SharedFlag) : 0;
        const int pmax = attacks ? RaiseByFlags(item.m_DamageMax, p.DamageFlag, p.SharedFlag) : 0;
        int lo = 0;
        int hi = 0;
        switch (o.Class)
        {
        case 0:
            lo = pmin + E / 9;
            hi = pmax + E / 6;
            break;
        case 1:
            lo = pmin + S / 6;
            hi = pmax + S / 4;
            break;
        case 2:
            lo = pmin + S / 14 + D / 8;
            hi = pmax + S / 8 + D / 4;
            break;
        case 3:
            lo = pmin + S / 10 + E / 14;
            hi = pmax + S / 6 + E / 8;
            break;
        case 4:
            lo = pmin + S / 10 + E / 14;
            hi = pmax + S / 6 + E / 10;
            break;
        case 5:
            lo = pmin + E / 10;
            hi = pmax + E / 6;
            break;
        case 6:
            lo = pmin + S / 10 + V / 20;
            hi = pmax + S / 6 + V / 15;
            break;
        case 7:
            lo = pmin + D / 5;
            hi = pmax + D / 3;
            break;
        default:
            break;
        }
        const int flat = p.FlatAttack[0] + KindValue(p.AttackKind, kind) + p.FlatAttack[1] + p.FlatAttack[2] +
                         calc::CompanionOption(o, 5);
        (kind == 2 ? o.ElementalAttackMinPvM : o.ElementalAttackMinPvP) = lo + flat;
        (kind == 2 ? o.ElementalAttackMaxPvM : o.ElementalAttackMaxPvP) = hi + flat;
    }

    // Attack rate.
    int base = (o.Strength + o.AddStrength) / 4 + ((o.Dexterity + o.AddDexterity) / 2) * 3 +
               calc::LevelAndMaster(o) * 5;
    base += base * p.AttackSuccessPercent / 100;
    const int flatSuccess = p.FlatSuccess[0] + p.FlatSuccess[1];
    o.ElementalAttackRatePvP = base + (p.AttackGroup[1].Selector == 1 ? p.SuccessAgainstKind : 0) + flatSuccess;
    o.ElementalAttackRatePvM = base + (p.AttackGroup[1].Selector == 2 ? p.SuccessAgainstKind : 0) + flatSuccess;
    const bool boosted = calc::HasBuff(o, 245);
    const int weakened = calc::BuffValue(o, 242);
    for (int* rate : {&o.ElementalAttackRatePvP, &o.ElementalAttackRatePvM})
    {
        if (boosted)
            *rate = static_cast<int>(*rate * 1.5);
        if (weakened > 0)
            *rate -= *rate * weakened / 100;
    }

    // Defence.
    int pdef = pentagram ? RaiseByFlags(item.m_Defense, p.DefenseFlag, p.SharedFlag) : 0;
    int c = 0;
    switch (o.Class)
    {
    case 0:
        c = D / 4;
        break;
    case 1:
    case 5:
        c = D / 3;
        break;
    case 2:
        c = D / 10;
        break;
    case 3:
        c = D / 5;
        break;
    case 4:
        c = D / 7;
        break;
    case 6:
    case 7:
        c = D / 8;
        break;
    default:
        pdef = 0;
        break;
    }
    const int doubled = p.DoubleDefenseFlag != 0 ? static_cast<int>(o.Defense * 2 * 0.05) : 0;
    for (int kind : {2, 1})
    {
        const int figure = pdef + c + p.FlatDefense[0] + KindValue(p.DefenseKind, kind) + doubled + p.FlatDefense[1] +
                           p.FlatDefense[2];
        if (kind == 2)
            o.ElementalDefensePvM = figure + calc::CompanionOption(o, 7);
        else
            o.ElementalDefensePvP = figure + calc::CompanionOption(o, 8);
    }

    // Defence rate.
    int rate = 0;
    if (o.Class == 2 || o.Class == 5 || o.Class == 7)
        rate = D / 4;
    else if (o.Class == 4)
        rate = D / 7;
    else if (o.Class == 6)
        rate = D / 10;
    else
        rate = D / 3;
    rate += rate * p.DefenseSuccessPercent / 100;
    const int flatDefenseSuccess = p.FlatDefenseSuccess[0] + p.FlatDefenseSuccess[1];
    o.ElementalDefenseRatePvP =
        rate + (p.DefenseGroup[1].Selector == 1 ? p.DefenseSuccessAgainstKind : 0) + flatDefenseSuccess;
    o.ElementalDefenseRatePvM =
        rate + (p.DefenseGroup[1].Selector == 2 ? p.DefenseSuccessAgainstKind : 0) + flatDefenseSuccess;

    // Damage percent.
    const int percent = p.AttackPercentByGroup;
    int a = (p.AttackGroup[0].Selector == 1 && percent > 0) ? percent / 100 : 0;
    int b = (p.AttackGroup[1].Selector == 2 && percent > 0) ? percent / 100 : 0;
    const int g = p.GeneralAttackPercent;
    if (g > 0)
    {
        a = a * g / 100 + 2 * a;
        b = b * g / 100 + 2 * b;
    }
    o.ElementalDamagePercentPvP = a;
    o.ElementalDamagePercentPvM = b;

    // Absorb percent: never above 0.
    for (int kind : {1, 2})
    {
        int x = p.DefenseGroup[0].Selector == kind ? -(p.AbsorbAgainstKind / 100) : 0;
        if (p.GeneralAbsorbPercent >= 1)
            x = x - x * p.GeneralAbsorbPercent / 100;
        (kind == 1 ? o.ElementalAbsorbPercentPvP : o.ElementalAbsorbPercentPvM) = x;
    }
}

void gObjCalcDerivedStats(OBJECT_DATA* obj, uint8_t mode)
{
    if (obj == nullptr || mode != 0)
        return;
    CalcWindowBlock(*obj);
    gObjCalcElementalStats(obj);
}
