#pragma once
// How worn socket items become character figures: the socket option list and sums of a user, the seed,
// bonus and element-set options. Written over the object record's field names, so that the recalculation
// and the tests share one body; the OBJECT_DATA entry points of CItemSocketOptionSystem call these.
#include "common/log.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/socket_option.h"
#include "world/data/items/socket_option_reset.h"
#include "world/wire/client/life_mana_senders.h"

#include <cstdint>

namespace socket_apply
{
constexpr uint16_t kFreeKind = 255;
constexpr int kTallyEntries = 35;
constexpr int kClearRuns[3][2] = {{0, 35}, {35, 42}, {42, 44}};

template <typename Field>
void Add(Field& field, int amount)
{
    field = static_cast<Field>(field + amount);
}

template <typename Obj>
void ClearUserSocketOptions(Obj& obj)
{
    if (obj.Type != 1 || obj.Connected != 3)
        return;
    for (const auto& run : kClearRuns)
    {
        for (int i = run[0]; i < run[1]; ++i)
        {
            SocketOptionEntry& e = obj.SocketOptionList[i];
            if (e.Kind == kFreeKind)
                break; // the rest of the run is free too
            e = SocketOptionEntry{};
        }
    }
    obj.LifeRecoveryAdd = 0;
    obj.ManaRecoveryAdd = 0;
    obj.LifeOnKillAdd = 0;
    obj.ManaOnKillAdd = 0;
    obj.BPCostDecrease = 0;
}

// Same kind and value type: one entry with the values summed; else the first free entry.
template <typename Obj>
void RecordSocketOption(Obj& obj, int kind, int valueType, int value)
{
    for (SocketOptionEntry& e : obj.SocketOptionList)
    {
        if (e.Kind == kind && e.ValueType == valueType)
        {
            Add(e.ValueSum, value);
            Add(e.Count, 1);
            return;
        }
        if (e.Kind == kFreeKind)
        {
            e.Kind = static_cast<uint16_t>(kind);
            e.ValueType = static_cast<uint8_t>(valueType);
            e.ValueSum = static_cast<uint16_t>(value);
            e.Count = 1;
            return;
        }
    }
}

// The client's mana and stamina bars after an option moved their maxima.
template <typename Obj>
void SendManaFigures(const Obj& obj)
{
    GCManaSend(obj.m_Index, static_cast<int>(obj.MaxMana + obj.AddMana), 0xFE, 0, obj.MaxBP + obj.AddBP);
    GCManaSend(obj.m_Index, static_cast<int>(obj.Mana), 0xFF, 0, obj.BP);
}

template <typename Obj>
void ApplySocketOption(Obj& obj, int kind, int valueType, int value)
{
    auto amount = [&](int base) { return CItemSocketOptionSystem::CalcOptionValue(base, value, valueType); };
    auto own = [&](auto& field) { Add(field, amount(static_cast<int>(field))); };
    const int maxLife = static_cast<int>(obj.MaxLife + obj.AddLife);
    const int maxMana = static_cast<int>(obj.MaxMana + obj.AddMana);
    switch (kind)
    {
    case 0:
    {
        const int a = amount(obj.Level + obj.mLevel);
        Add(obj.DamageRightMin, a);
        Add(obj.DamageRightMax, a);
        Add(obj.DamageLeftMin, a);
        Add(obj.DamageLeftMax, a);
        Add(obj.MagicDamageMin, a);
        Add(obj.MagicDamageMax, a);
        break;
    }
    case 1:
        own(obj.AttackSpeed);
        own(obj.MagicSpeed);
        break;
    case 2:
        own(obj.DamageLeftMax);
        own(obj.DamageRightMax);
        own(obj.MagicDamageMax);
        break;
    case 3:
        own(obj.DamageLeftMin);
        own(obj.DamageRightMin);
        own(obj.MagicDamageMin);
        break;
    case 4:
        own(obj.DamageRightMin);
        own(obj.DamageRightMax);
        own(obj.DamageLeftMin);
        own(obj.DamageLeftMax);
        own(obj.MagicDamageMin);
        own(obj.MagicDamageMax);
        break;
    case 5:
    {
        const int sum = obj.BPCostDecrease + value;
        obj.BPCostDecrease = static_cast<uint8_t>(sum > 100 ? 100 : sum);
        break;
    }
    case 10:
        own(obj.DefenseSuccessRatePvM);
        break;
    case 11:
        own(obj.Defense);
        own(obj.MagicDefense);
        break;
    case 12:
        if (obj.lpUserData != nullptr)
            Add(obj.lpUserData->SocketSum12, value);
        break;
    case 13:
        Add(obj.DamageDecrease, value);
        break;
    case 14:
        Add(obj.DamageReflect, value);
        break;
    case 16:
        Add(obj.LifeOnKillAdd, amount(maxLife));
        break;
    case 17:
        Add(obj.ManaOnKillAdd, amount(maxMana));
        break;
    case 18:
        own(obj.SocketSum18);
        break;
    case 19:
        Add(obj.AttackRating, value);
        break;
    case 21:
        Add(obj.LifeRecoveryAdd, amount(maxLife));
        break;
    case 22:
        Add(obj.AddLife, amount(maxLife));
        GCReFillSend(obj.m_Index, static_cast<int>(obj.MaxLife + obj.AddLife), 0xFE, 0, obj.MaxShield + obj.AddShield);
        GCReFillSend(obj.m_Index, static_cast<int>(obj.Life), 0xFF, 0, obj.Shield);
        break;
    case 23:
        Add(obj.AddMana, amount(maxMana));
        SendManaFigures(obj);
        break;
    case 24:
        Add(obj.ManaRecoveryAdd, amount(maxMana));
        break;
    case 25:
        Add(obj.AddBP, amount(obj.MaxBP + obj.AddBP));
        SendManaFigures(obj);
        break;
    case 26:
        if (obj.lpUserData != nullptr)
            own(obj.lpUserData->SocketSum26);
        break;
    case 27:
        Add(obj.MonsterZenBonus, value);
        break;
    case 29:
        own(obj.ExcellentDamageAdd);
        break;
    case 30:
        Add(obj.ExcellentDamageRate, value);
        break;
    case 31:
        own(obj.CriticalDamageAdd);
        break;
    case 32:
        Add(obj.CriticalDamageRate, value);
        break;
    case 44:
        Add(obj.SocketSetSum44, value);
        break;
    case 45:
        Add(obj.SocketSetSum45, value);
        break;
    default:
        break;
    }
    RecordSocketOption(obj, kind, valueType, value);
}

template <typename Obj>
void ApplySocketStatOption(Obj& obj, int kind, int valueType, int value)
{
    auto stat = [&](auto& added, int base) {
        Add(added, CItemSocketOptionSystem::CalcOptionValue(static_cast<int>(added) + base, value, valueType));
    };
    switch (kind)
    {
    case 34:
        stat(obj.AddStrength, obj.Strength);
        break;
    case 35:
        stat(obj.AddDexterity, obj.Dexterity);
        break;
    case 36:
        stat(obj.AddVitality, obj.Vitality);
        break;
    case 37:
        stat(obj.AddEnergy, obj.Energy);
        break;
    default:
        break;
    }
    RecordSocketOption(obj, kind, valueType, value);
}

template <typename Obj>
int ApplySeedOptions(const CItemSocketOptionSystem& system, Obj& obj, int mode)
{
    int count = 0;
    for (int position = 0; obj.pInventory != nullptr && position < EQUIPMENT_POSITIONS; ++position)
    {
        CItem& item = obj.pInventory[position];
        if (!system.IsSocketItem(item) || item.m_Valid == 0)
            continue;
        if (mode == 1)
            system.ApplyItemSocketOptions(item);
        for (int slot = 0; slot < SOCKET_SLOT_COUNT; ++slot)
        {
            const int value = GetSocketSlotValue(item, slot);
            if (!IsSocketOptionValue(value))
                continue;
            const SeedOption* seed = system.GetSeedOption(system.GetSeedIndex(value));
            SeedSphereInfo sphere;
            if (seed == nullptr || !system.MakeSeedSphere(sphere, seed, system.GetOptionLevelIndex(value) + 1))
                continue;
            if (mode == 1)
                ApplySocketStatOption(obj, seed->Index, seed->BonusType, sphere.Value);
            else
                ApplySocketOption(obj, seed->Index, seed->BonusType, sphere.Value);
            ++count;
        }
    }
    return count;
}

template <typename Obj>
void ApplyBonusSocketOptions(const CItemSocketOptionSystem& system, Obj& obj)
{
    for (int position = 0; obj.pInventory != nullptr && position < EQUIPMENT_POSITIONS; ++position)
    {
        const CItem& item = obj.pInventory[position];
        if (!system.IsSocketItem(item) || item.m_Valid == 0 || item.m_SocketBonus >= SOCKET_SLOT_EMPTY)
            continue;
        const BonusSocketRule* rule = system.FindBonusRule(item.m_SocketBonus);
        if (rule == nullptr)
            continue;
        gLog.LogAdd("[SocketItem] [%s][%s] Set Bonus Socket Option - OptionIndex : %d, EffectType : %d, "
                    "OptionType : %d, OptionValue : %d",
                    obj.AccountID, obj.Name, rule->Index, rule->Kind, rule->BonusType, rule->BonusValue);
        ApplySocketOption(obj, rule->Kind, rule->BonusType, rule->BonusValue);
    }
}

template <typename Obj>
void ApplyElementSetOptions(const CItemSocketOptionSystem& system, Obj& obj)
{
    int tally[7] = {};
    for (int i = 0; i < kTallyEntries; ++i)
    {
        const SocketOptionEntry& e = obj.SocketOptionList[i];
        const SeedOption* seed = system.GetSeedOption(e.Kind % MAX_SEED_OPTION);
        if (seed == nullptr || seed->ElementType == 0)
            break;
        if (seed->ElementType <= 6)
            tally[seed->ElementType] += e.Count;
    }
    for (int row = 0; row < system.ElementSetOptionCount(); ++row)
    {
        const ElementSetOption& set = *system.GetElementSetOption(row);
        bool met = true;
        for (int element = 1; element <= 6; ++element)
            met = met && set.SeedCount[element - 1] <= tally[element];
        if (met)
            ApplySocketOption(obj, set.Kind, set.BonusType, set.BonusValue);
    }
}
}
