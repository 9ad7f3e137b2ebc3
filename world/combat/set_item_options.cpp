#include "world/combat/set_item_options.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/calc_common.h"
#include "world/data/combat/default_class_info.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/set_item.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"

#include <cstring>


namespace
{
constexpr int kOptionBase = 160;
constexpr int kClassBoundTierOption = 184;
constexpr int kClassBoundFullOption = 188;

int SetOptionTableIndex(const CItem& item, int setBits)
{
    return gSetItemOption.GetOptionTableIndex(item.m_Code, setBits);
}

int HandGroup(int code)
{
    if (code <= 2560)
        return 1;
    if (code <= 3072)
        return 2;
    return 0;
}

// A set piece that counts for its set.
bool IsCountedSetPiece(const CItem& item)
{
    return item.m_Durability > 0.0f && item.m_Code >= 0 && !calc::IsSocketItem(item) && item.GetSetTypeBits() != 0 &&
           item.m_Valid != 0 && SetOptionTableIndex(item, item.GetSetTypeBits()) != -1;
}

void AddDexterity(OBJECT_DATA& obj, int value)
{
    obj.AddDexterity += value;
    // The anti-hack speed check reads when dexterity last changed.
    if (obj.lpUserData != nullptr)
        obj.lpUserData->DexterityChangeTick = GetTickCount();
}

// Applies every option of the sets in the list with the given adder.
template <class Adder> void ApplySetList(OBJECT_DATA& obj, const int* sets, const int* counts,
                                         int n, bool logNames, Adder add)
{
    for (int s = 0; s < n; ++s)
    {
        const int pieces = counts[s];
        if (pieces < 2)
            continue;
        const SetOptionEntry* entry = gSetItemOption.GetSetOption(sets[s]);
        if (logNames)
            gLog.LogAdd("[%s][%s] SetOptionName: %s", obj.AccountID, obj.Name, entry != nullptr ? entry->Name : "");
        const bool classBound = gSetItemOption.GetMaxOptionCount(sets[s], obj.Class, obj.ChangeUp) == 1;
        // The class rule is read on the option number: on the stored index (0-94) it would never bind.
        auto number = [&](int index, int boundFrom) {
            if (index == -1 || (index + kOptionBase >= boundFrom && !classBound))
                return -1;
            return index + kOptionBase;
        };
        if (entry != nullptr && entry->Loaded != 0)
        {
            for (int i = 0; i <= pieces - 2 && i < entry->OptionCount; ++i)
            {
                if (i < 6)
                {
                    for (int k = 0; k < 2; ++k)
                        add(number(entry->TierOptionIndex[i][k], kClassBoundTierOption), entry->TierOptionValue[i][k]);
                }
                else if (i < 8)
                {
                    add(number(entry->SpecialOptionIndex[i - 6], kClassBoundTierOption),
                        entry->SpecialOptionValue[i - 6]);
                }
            }
        }
        const int optionCount = entry != nullptr ? entry->OptionCount : 0;
        if (optionCount < pieces)
        {
            obj.FullSetActive = 1;
            if (entry != nullptr && entry->Loaded != 0)
            {
                for (int k = 0; k < 5; ++k)
                    add(number(entry->FullOptionIndex[k], kClassBoundFullOption), entry->FullOptionValue[k]);
            }
        }
    }
}

template <class T> void Wrap(T& field, int add)
{
    field = static_cast<T>(field + add);
}
}

void gObjCalcSetItemStatBonus(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
    {
        return;
    }
    for (int pos = 0; pos < EQUIP_COUNT; ++pos)
    {
        const CItem& item = calc::Inv(*obj, pos);
        if (!calc::Present(item) || calc::IsSocketItem(item) || item.GetSetTypeBits() == 0 ||
            item.m_Valid == 0 || item.m_Durability <= 0.0f)
        {
            continue;
        }
        const int attribute = ItemAttribute[item.m_Code].SetAttribute;
        const bool all = attribute == 6;
        if (attribute == 1 || all)
            item.AddSetStatOption(obj->AddStrength, 196);
        if (attribute == 2 || all)
        {
            int added = 0;
            item.AddSetStatOption(added, 197);
            AddDexterity(*obj, added);
        }
        if (attribute == 3 || all)
            item.AddSetStatOption(obj->AddEnergy, 198);
        if (attribute == 4 || all)
            item.AddSetStatOption(obj->AddVitality, 199);
        if (attribute == 5 || all)
            item.AddSetStatOption(obj->AddLeadership, 200);
    }
}

void gObjGetEquippedSetCounts(OBJECT_DATA* obj, int* setIndexes, int* counts, int* n)
{
    *n = 0;
    if (obj == nullptr)
    {
        return;
    }
    const CItem& right = calc::Inv(*obj, EQUIP_RIGHT_HAND);
    const CItem& ring1 = calc::Inv(*obj, EQUIP_RING1);
    for (int pos = 0; pos < EQUIP_COUNT; ++pos)
    {
        const CItem& item = calc::Inv(*obj, pos);
        if (!IsCountedSetPiece(item))
            continue;
        const int setIndex = SetOptionTableIndex(item, item.GetSetTypeBits());
        // A second piece of one weapon pair or one ring pair is the same piece.
        if (pos == EQUIP_LEFT_HAND && calc::Present(right) && right.GetSetTypeBits() != 0 &&
            SetOptionTableIndex(right, right.GetSetTypeBits()) == setIndex &&
            HandGroup(right.m_Code) == HandGroup(item.m_Code))
            continue;
        if (pos == EQUIP_RING2 && calc::Present(ring1) && ring1.m_Code == item.m_Code &&
            ring1.GetSetTypeBits() != 0)
            continue;
        int k = 0;
        while (k < *n && setIndexes[k] != setIndex)
            ++k;
        if (k == *n)
        {
            if (*n >= MAX_EQUIPPED_SETS)
                continue;
            setIndexes[k] = setIndex;
            counts[k] = 0;
            ++*n;
        }
        ++counts[k];
    }
}

void gObjCalcSetItemOptions(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    int sets[MAX_EQUIPPED_SETS] = {};
    int counts[MAX_EQUIPPED_SETS] = {};
    int n = 0;
    gObjGetEquippedSetCounts(obj, sets, counts, &n);
    // Stat options first, so that they count before the requirement check and every other option.
    ApplySetList(*obj, sets, counts, n, false,
                 [&](int option, int value) { gObjAddSetStatOption(obj, option, value); });
    ApplySetList(*obj, sets, counts, n, true,
                 [&](int option, int value) { gObjAddSetOption(obj, option, value); });
}

void gObjAddSetStatOption(OBJECT_DATA* obj, int option, int value)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
    {
        return;
    }
    switch (option)
    {
    case 160:
        obj->AddStrength += value;
        break;
    case 161:
        AddDexterity(*obj, value);
        break;
    case 162:
        obj->AddEnergy += value;
        break;
    case 163:
        obj->AddVitality += value;
        break;
    case 164:
        obj->AddLeadership += value;
        break;
    default:
        break;
    }
}

void gObjAddSetOption(OBJECT_DATA* obj, int option, int value)
{
    if (obj == nullptr || obj->lpUserData == nullptr || option == -1)
    {
        return;
    }
    USER_DATA& user = *obj->lpUserData;
    if (value <= 0)
    {
        // Also keeps the divided options below from dividing by 0.
        gLog.LogAdd("[InVaildSetOption] [%s][%s] option: [%d] ivalue : [%d]", obj->AccountID, obj->Name, option,
                    value);
        return;
    }
    switch (option)
    {
    case 165:
    case 186:
        Wrap(user.SetDamageMin, value);
        break;
    case 166:
        Wrap(user.SetDamageMax, value);
        break;
    case 167:
        Wrap(user.SetMagicPercent, value);
        break;
    case 168:
        Wrap(user.SetOption168, value);
        break;
    case 169:
        Wrap(obj->SetOption169, value);
        break;
    case 170:
        Wrap(user.SetDefense, value);
        break;
    case 171:
        obj->AddLife += value;
        break;
    case 172:
        obj->AddMana += value;
        break;
    case 173:
        obj->AddBP += value;
        break;
    case 174:
        Wrap(user.SocketSum26, value);
        break;
    case 175:
        Wrap(obj->SetOption175, value);
        break;
    case 176:
        Wrap(obj->CriticalDamageAdd, value);
        break;
    case 177:
        Wrap(obj->SetOption177, value);
        break;
    case 178:
        Wrap(obj->ExcellentDamageAdd, value);
        break;
    case 179:
        Wrap(obj->SocketSum18, value);
        break;
    case 180:
        Wrap(obj->SocketSetSum44, value);
        break;
    case 181:
        Wrap(obj->SocketSetSum45, value);
        break;
    case 182:
        user.SetShieldDefense += static_cast<float>(value);
        break;
    case 183:
        Wrap(obj->SetOption183, value);
        break;
    case 184:
        obj->AddStrength += value;
        AddDexterity(*obj, value);
        obj->AddEnergy += value;
        obj->AddVitality += value;
        obj->AddLeadership += value;
        break;
    case 185:
        Wrap(obj->SetOption185, value);
        break;
    case 187:
        Wrap(user.SetMagic, value);
        break;
    case 188:
        Wrap(user.ElfAttackBuffBonus, value);
        break;
    case 189:
        Wrap(user.ElfDefenseBuffBonus, value);
        break;
    case 190:
        Wrap(user.SetOption190, value);
        break;
    case 243:
        Wrap(user.SetDamage, (obj->Strength + obj->AddStrength) / value);
        break;
    case 244:
        Wrap(user.SetDamage, (obj->Dexterity + obj->AddDexterity) / value);
        break;
    case 245:
        // The base dexterity counts whole; only the added part is divided.
        Wrap(user.SetDefense, obj->Dexterity + obj->AddDexterity / value);
        break;
    case 246:
        Wrap(user.SetDefense, (obj->Vitality + obj->AddVitality) / value);
        break;
    case 247:
        Wrap(user.SetMagicPercent, (obj->Energy + obj->AddEnergy) / value);
        break;
    case 248:
    case 254:
        Wrap(obj->AddResistance[2], value);
        break;
    case 249:
        Wrap(obj->AddResistance[5], value);
        break;
    case 250:
    case 253:
        Wrap(obj->AddResistance[4], value);
        break;
    case 251:
        Wrap(obj->AddResistance[1], value);
        break;
    case 252:
        Wrap(obj->AddResistance[3], value);
        break;
    default:
        break;
    }
}

void gObjApplySetOptionSums(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->lpUserData == nullptr)
    {
        return;
    }
    OBJECT_DATA& o = *obj;
    const USER_DATA& user = *obj->lpUserData;
    for (int* figure : {&o.DamageLeftMin, &o.DamageLeftMax, &o.DamageRightMin, &o.DamageRightMax})
        *figure += user.SetDamage + user.ExtraDamage;
    o.DamageLeftMin += user.SetDamageMin;
    o.DamageRightMin += user.SetDamageMin;
    o.DamageLeftMax += user.SetDamageMax;
    o.DamageRightMax += user.SetDamageMax;
    o.MagicDamageMin = calc::AddPercent(o.MagicDamageMin, user.SetMagicPercent) + user.SetMagic;
    o.MagicDamageMax = calc::AddPercent(o.MagicDamageMax, user.SetMagicPercent) + user.SetMagic;
    o.AddLife = static_cast<int>(static_cast<float>(o.AddVitality) * gDefaultClassInfo.GetVitalityToLife(o.Class) +
                                 static_cast<float>(o.AddLife));
    o.AddMana = static_cast<int>(static_cast<float>(o.AddEnergy) * gDefaultClassInfo.GetEnergyToMana(o.Class) +
                                 static_cast<float>(o.AddMana));
    o.CriticalDamageRate += o.SetOption175;
    o.ExcellentDamageRate += o.SetOption177;
    for (int pos : {EQUIP_RING1, EQUIP_RING2, EQUIP_PENDANT})
    {
        const CItem& item = calc::Inv(o, pos);
        if (calc::Present(item) && !calc::IsSocketItem(item) && item.GetSetTypeBits() != 0)
        {
            // The item adds to unsigned bytes; the added resistances are the same bytes, signed.
            uint8_t resistances[RESISTANCE_COUNT];
            std::memcpy(resistances, o.AddResistance, sizeof(resistances));
            item.AddSetResistance(resistances);
            std::memcpy(o.AddResistance, resistances, sizeof(resistances));
        }
    }
    // The two-handed percent holds only while every hand in use holds a two-handed item.
    const CItem& right = calc::Inv(o, EQUIP_RIGHT_HAND);
    const CItem& left = calc::Inv(o, EQUIP_LEFT_HAND);
    const bool anyHand = calc::Present(right) || calc::Present(left);
    const bool allTwoHanded = (!calc::Present(right) || right.m_TwoHand != 0) &&
                              (!calc::Present(left) || left.m_TwoHand != 0);
    if (!(anyHand && allTwoHanded))
        o.SetOption183 = 0;
    if (o.ChangeUp < 2 && o.Life > o.AddLife + o.MaxLife)
    {
        o.Life = o.AddLife + o.MaxLife;
        GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_CURRENT, 0, o.Shield);
    }
    gObjCalcMaxBP(obj);
    if (o.Mana > o.AddMana + o.MaxMana)
    {
        o.Mana = o.AddMana + o.MaxMana;
        GCManaSend(o.m_Index, static_cast<int>(o.Mana), REFILL_CURRENT, 0, o.BP);
    }
    o.Defense += user.SetDefense * 10 / 20;
    o.Defense += o.Defense * user.DefensePercent / 100;
    if (left.m_Code >= 3072 && left.m_Code <= 3583)
        o.Defense = static_cast<int>(static_cast<float>(o.Defense) * user.SetShieldDefense / 1000.0f +
                                     static_cast<float>(o.Defense));
}
