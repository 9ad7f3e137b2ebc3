#include "world/objects/regeneration.h"

#include "platform/ticks.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint8_t kCurrent = 0xFF;
constexpr int kEffectLifeRegen = 53;
constexpr int kEffectManaRegen = 54;
constexpr int kPositionWings = 7;
constexpr int kPositionPendant = 9;
constexpr int kPositionRing1 = 10;
constexpr int kPositionRing2 = 11;
constexpr int kPlainRing = 6680;
constexpr int kPlainPendant = 6684;
constexpr int kWingsLifeRegenKind = 85;
// The 380 options of the worn items that the shield step takes: refill anywhere (a count), and the raise.
constexpr int k380ShieldAnywhere = 7;
constexpr int k380ShieldRaise = 8;

// Maps where buffs add nothing to regeneration (events and arenas).
bool IsNoBuffRegenMap(int map)
{
    return map == 9 || (map >= 11 && map <= 32) || map == 36 || (map >= 45 && map <= 50) || map == 52 ||
           map == 53 || map == 97;
}

bool OnSafeCell(const OBJECT_DATA& o)
{
    return IsValidMapNumber(o.MapNumber) && (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0;
}

const CItem* Worn(const OBJECT_DATA& o, int position)
{
    if (o.pInventory == nullptr)
        return nullptr;
    const CItem& item = o.pInventory[position];
    return item.IsItem() ? &item : nullptr;
}

// The life-regeneration option of a ring or pendant (its option level).
int LifeOption(const CItem& item)
{
    return item.m_OptionLevel;
}

bool WingsRegenerateLife(const CItem& wings)
{
    for (int i = 0; i < wings.m_SpecialOptionCount && i < MAX_ITEM_SPECIAL_OPTION; ++i)
        if (wings.m_SpecialOption[i] == kWingsLifeRegenKind)
            return true;
    return false;
}

double FullLife(const OBJECT_DATA& o)
{
    return o.MaxLife + o.AddLife;
}

double FullMana(const OBJECT_DATA& o)
{
    return o.MaxMana + o.AddMana;
}

void SendLife(const OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), kCurrent, 0, o.Shield);
}

void SendMana(const OBJECT_DATA& o)
{
    GCManaSend(o.m_Index, static_cast<int>(o.Mana), kCurrent, 0, o.BP);
}

int BPRegenBonus(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->BPRegenBonus : 0;
}

void RestingLife(OBJECT_DATA& o)
{
    double p = 3.0;
    for (int position : {kPositionRing1, kPositionRing2, kPositionPendant})
    {
        const CItem* item = Worn(o, position);
        if (item == nullptr)
            continue;
        if (LifeOption(*item) != 0 && item->m_Code != kPlainRing && item->m_Code != kPlainPendant)
            p = 3 + LifeOption(*item);
        break; // only the first item present counts
    }
    if (p > 0 && o.LifeRegenPercentBonus > 0)
        p += o.LifeRegenPercentBonus;
    const double full = FullLife(o);
    const int t = gObjGetTotalBuffEffectValue(&o, kEffectLifeRegen);
    double life = (t + p + o.LifeRegenRate) * full / 100 + o.Life + o.LifeRegenBonus;
    if (o.LifeRegenBonus2 != 0)
        life += o.LifeRegenBonus2;
    o.Life = std::min(life, full);
    SendLife(o);

    const double fullMana = FullMana(o);
    const int s = gObjGetTotalBuffEffectValue(&o, kEffectManaRegen);
    const double mana = (s + 3) * fullMana / 100 + o.AddMana + o.Mana + o.ManaRegenBonus;
    o.Mana = std::min(mana, fullMana);
    SendMana(o);
}

// The percent that worn items, buffs and bonuses give a player who is not resting.
double ItemLifePercent(OBJECT_DATA& o)
{
    double p = 0;
    for (int position : {kPositionRing1, kPositionRing2, kPositionPendant, kPositionWings})
    {
        const CItem* item = Worn(o, position);
        if (item == nullptr || LifeOption(*item) == 0 || item->m_Durability == 0.0f)
            continue;
        if ((position == kPositionRing1 || position == kPositionRing2) && item->m_Code == kPlainRing)
            continue;
        if (position == kPositionPendant && item->m_Code == kPlainPendant)
            continue;
        if (position == kPositionWings && !WingsRegenerateLife(*item))
            continue;
        p += LifeOption(*item);
    }
    if (!IsNoBuffRegenMap(o.MapNumber))
    {
        const int t = gObjGetTotalBuffEffectValue(&o, kEffectLifeRegen);
        if (t > 0)
            p += t;
    }
    if (o.LifeRegenPercentBonus > 0)
        p += o.LifeRegenPercentBonus;
    return p + o.LifeRegenRate;
}

void ShieldPotionDrip(OBJECT_DATA& o)
{
    if (o.ShieldPotionLeft <= 0)
        return;
    if (o.ShieldPotionSteps < 1)
        o.ShieldPotionSteps = 1;
    const int32_t step = o.ShieldPotionTotal / o.ShieldPotionSteps;
    o.ShieldPotionLeft -= step;
    if (o.ShieldPotionLeft < step)
        o.ShieldPotionLeft = 0;
    o.Shield += step;
    const int32_t full = o.MaxShield + o.AddShield;
    if (o.Shield > full)
    {
        o.Shield = full;
        o.ShieldPotionTotal = 0;
        o.ShieldPotionLeft = 0;
    }
    SendLife(o);
}

void LifePotionDrip(OBJECT_DATA& o)
{
    if (o.LifePotionLeft <= 0)
        return;
    const int share = o.LifePotionKind == 2 ? 54 : (o.LifePotionKind == 4 ? 25 : 34);
    double step = o.LifePotionTotal * share / 100;
    if (step > o.LifePotionLeft)
    {
        step = std::max(0.0, o.LifePotionLeft);
        o.LifePotionLeft = 0;
    }
    else
        o.LifePotionLeft -= step;
    o.Life += step;
    const double full = FullLife(o);
    if (o.Life > full)
    {
        o.Life = full;
        o.LifePotionLeft = 0;
    }
    SendLife(o);
}
} // namespace

void gObjManaBPRegen(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (++o.ManaRegenCount <= 2)
        return;
    o.ManaRegenCount = 0;

    bool changed = false;
    const double fullMana = FullMana(o);
    if (o.Mana < fullMana)
    {
        double p = 3.7;
        if (!IsNoBuffRegenMap(o.MapNumber))
        {
            const int t = gObjGetTotalBuffEffectValue(&o, kEffectManaRegen);
            if (t > 0)
                p = t * 3.7 / 100 + 3.7;
        }
        if (p > 0 && o.ManaRegenPercentBonus > 0)
            p += o.ManaRegenPercentBonus;
        double mana = p * fullMana / 100 + o.Mana + o.ManaRegenBonus;
        if (o.ManaRegenBonus2 != 0)
            mana += o.ManaRegenBonus2;
        o.Mana = std::min(mana, fullMana);
        changed = true;
    }

    const int32_t fullBP = o.MaxBP + o.AddBP;
    const bool bpBelow = o.BP < fullBP;
    if (bpBelow)
    {
        const bool safe = OnSafeCell(o);
        int base = safe ? 5 : 2;
        if (gObjHasBuffEffect(&o, 97))
            base = safe ? 10 : 5;
        int add = fullBP * (o.Class == 1 ? 5 : 3) / 100 + base;
        if (o.BPRegenPercentBonus > 0)
            add = static_cast<int>(fullBP * o.BPRegenPercentBonus + add);
        if (gObjHasBuffEffect(&o, 11))
            add += 8;
        add += BPRegenBonus(o);
        add = std::max(add, 1);
        o.BP = std::min(fullBP, o.BP + add);
    }
    if (changed || bpBelow)
        SendMana(o);
}

void gObjLifeRegen(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (o.Rest == 1)
    {
        if (++o.LifeRegenCount > 4)
        {
            o.LifeRegenCount = 0;
            RestingLife(o);
        }
    }
    else
    {
        const double p = ItemLifePercent(o);
        if (p != 0 && ++o.LifeRegenCount > 6)
        {
            o.LifeRegenCount = 0;
            const double full = FullLife(o);
            double life = p * full / 100 + o.Life + o.LifeRegenBonus;
            if (o.LifeRegenBonus2 != 0)
                life += o.LifeRegenBonus2;
            o.Life = std::min(life, full);
            SendLife(o);
        }
    }
    ShieldPotionDrip(o);
    LifePotionDrip(o);
}

void gObjNewcomerRest(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const uint32_t now = GetTickCount();
    const double fullLife = FullLife(o);
    const double fullMana = FullMana(o);
    const int32_t fullBP = o.MaxBP + o.AddBP;
    if (o.Life >= fullLife && o.Mana >= fullMana && o.BP >= fullBP)
    {
        o.RecuperationTick = now;
        return;
    }
    const uint32_t elapsed = now - o.RecuperationTick;
    int amount = 0;
    if (elapsed >= 25000)
        amount = 10;
    else if (elapsed >= 15000)
        amount = 5;
    else if (elapsed >= 10000)
        amount = 1;
    else
        return;
    if (o.Life < fullLife)
    {
        o.Life = std::min(o.Life + amount, fullLife);
        SendLife(o);
    }
    if (o.Mana < fullMana || o.BP < fullBP)
    {
        o.Mana = std::min(o.Mana + amount, fullMana);
        o.BP += amount;
        if (o.BP > fullBP)
            o.BP = fullBP;
        SendMana(o);
    }
}

void gObjShieldRegen(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (gConfigArdo.ShieldSystemOn == 0 || gConfigArdo.ShieldAutoRefillOn == 0 || !IsValidMapNumber(o.MapNumber))
        return;
    const uint32_t now = GetTickCount();
    if (gConfigArdo.ShieldAutoRefilOnSafeZone == 1 && !OnSafeCell(o) &&
        o.Item380OptionSums.Sum(k380ShieldAnywhere) == 0)
    {
        o.ShieldRegenTick = now;
        return;
    }
    const int32_t full = o.MaxShield + o.AddShield;
    if (o.Shield >= full)
    {
        o.ShieldRegenTick = now;
        return;
    }
    const int raise = o.Item380OptionSums.Sum(k380ShieldRaise);
    const int v = static_cast<int>(static_cast<double>(raise + 100) * (full / 30) / 100.0 / 25.0);
    const uint32_t elapsed = now - o.ShieldRegenTick;
    int a = 0;
    if (elapsed >= 25000)
        a = v * 3;
    else if (elapsed >= 15000)
        a = v * 25 / 10;
    else if (elapsed >= 10000)
        a = v * 2;
    else
        return;
    a += 1;
    const int gain = static_cast<int>(a * o.ShieldRegenPercentBonus / 100 + a);
    o.Shield = std::min(full, o.Shield + gain);
    SendLife(o);
}
