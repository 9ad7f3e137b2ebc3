#include "world/combat/set_item_options.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/calc_common.h"
#include "world/combat/default_class_info.h"
#include "world/combat/shield_bp_maxima.h"
#include "world/items/item_attribute.h"
#include "world/items/set_item.h"

#include <cstring>


namespace
{
constexpr int kOptionBase = 160;
constexpr int kClassBoundPartOption = 184;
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

// A counted set piece of S2.
bool IsCountedSetPiece(const CItem& item)
{
    return item.m_Durability > 0.0f && item.m_Code >= 0 && !calc::IsSocketItem(item) && item.GetSetTypeBits() != 0 &&
           item.m_Valid != 0 && SetOptionTableIndex(item, item.GetSetTypeBits()) != -1;
}

void AddDexterity(OBJECT_DATA& /*obj*/, CharacterFigures& fig, int value)
{
    // The anti-hack speed check reads when dexterity last changed.
    fig.AddDexterity += value;
    fig.DexterityChangeTick = GetTickCount();
}

// Applies every option of the sets in the list with the given adder.
template <class Adder> void ApplySetList(OBJECT_DATA& obj, CharacterFigures& fig, const int* sets, const int* counts,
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
                        add(number(entry->TierOptionIndex[i][k], kClassBoundPartOption), entry->TierOptionValue[i][k]);
                }
                else if (i < 8)
                {
                    add(number(entry->SpecialOptionIndex[i - 6], kClassBoundPartOption),
                        entry->SpecialOptionValue[i - 6]);
                }
            }
        }
        const int optionCount = entry != nullptr ? entry->OptionCount : 0;
        if (optionCount < pieces)
        {
            fig.FullSetActive = 1;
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

void gObjCalcSetItemStatBonus(OBJECT_DATA* obj, CharacterFigures& fig)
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
            item.AddSetStatOption(fig.AddStrength, 196);
        if (attribute == 2 || all)
        {
            int added = 0;
            item.AddSetStatOption(added, 197);
            AddDexterity(*obj, fig, added);
        }
        if (attribute == 3 || all)
            item.AddSetStatOption(fig.AddEnergy, 198);
        if (attribute == 4 || all)
            item.AddSetStatOption(fig.AddVitality, 199);
        if (attribute == 5 || all)
            item.AddSetStatOption(fig.AddLeadership, 200);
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

void gObjCalcSetItemOptions(OBJECT_DATA* obj, CharacterFigures& fig)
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
    ApplySetList(*obj, fig, sets, counts, n, false,
                 [&](int option, int value) { gObjAddSetStatOption(obj, fig, option, value); });
    ApplySetList(*obj, fig, sets, counts, n, true,
                 [&](int option, int value) { gObjAddSetOption(obj, fig, option, value); });
}

void gObjAddSetStatOption(OBJECT_DATA* obj, CharacterFigures& fig, int option, int value)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
    {
        return;
    }
    switch (option)
    {
    case 160:
        fig.AddStrength += value;
        break;
    case 161:
        AddDexterity(*obj, fig, value);
        break;
    case 162:
        fig.AddEnergy += value;
        break;
    case 163:
        fig.AddVitality += value;
        break;
    case 164:
        fig.AddLeadership += value;
        break;
    default:
        break;
    }
}

void gObjAddSetOption(OBJECT_DATA* obj, CharacterFigures& fig, int option, int value)
{
    if (obj == nullptr || option == -1)
    {
        return;
    }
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
        Wrap(fig.SetDamageMin, value);
        break;
    case 166:
        Wrap(fig.SetDamageMax, value);
        break;
    case 167:
        Wrap(fig.SetMagicPercent, value);
        break;
    case 168:
        Wrap(fig.SetOption168, value);
        break;
    case 169:
        Wrap(fig.SetOption169, value);
        break;
    case 170:
        Wrap(fig.SetDefense, value);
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
        Wrap(fig.SocketSum26, value);
        break;
    case 175:
        Wrap(fig.SetOption175, value);
        break;
    case 176:
        Wrap(fig.CriticalDamageAdd, value);
        break;
    case 177:
        Wrap(fig.SetOption177, value);
        break;
    case 178:
        Wrap(fig.ExcellentDamageAdd, value);
        break;
    case 179:
        Wrap(fig.SocketSum18, value);
        break;
    case 180:
        Wrap(fig.SocketSetSum44, value);
        break;
    case 181:
        Wrap(fig.SocketSetSum45, value);
        break;
    case 182:
        fig.SetShieldDefense += static_cast<float>(value);
        break;
    case 183:
        Wrap(fig.SetOption183, value);
        break;
    case 184:
        fig.AddStrength += value;
        AddDexterity(*obj, fig, value);
        fig.AddEnergy += value;
        fig.AddVitality += value;
        fig.AddLeadership += value;
        break;
    case 185:
        Wrap(fig.SetOption185, value);
        break;
    case 187:
        Wrap(fig.SetMagic, value);
        break;
    case 188:
        Wrap(fig.SetOption188, value);
        break;
    case 189:
        Wrap(fig.SetOption189, value);
        break;
    case 190:
        Wrap(fig.SetOption190, value);
        break;
    case 243:
        Wrap(fig.SetDamage, (obj->Strength + fig.AddStrength) / value);
        break;
    case 244:
        Wrap(fig.SetDamage, (obj->Dexterity + fig.AddDexterity) / value);
        break;
    case 245:
        // The base dexterity counts whole; only the added part is divided.
        Wrap(fig.SetDefense, obj->Dexterity + fig.AddDexterity / value);
        break;
    case 246:
        Wrap(fig.SetDefense, (obj->Vitality + fig.AddVitality) / value);
        break;
    case 247:
        Wrap(fig.SetMagicPercent, (obj->Energy + fig.AddEnergy) / value);
        break;
    case 248:
    case 254:
        Wrap(fig.AddResistance[2], value);
        break;
    case 249:
        Wrap(fig.AddResistance[5], value);
        break;
    case 250:
    case 253:
        Wrap(fig.AddResistance[4], value);
        break;
    case 251:
        Wrap(fig.AddResistance[1], value);
        break;
    case 252:
        Wrap(fig.AddResistance[3], value);
        break;
    default:
        break;
    }
}

void gObjApplySetOptionSums(OBJECT_DATA* obj, CharacterFigures& fig)
{
    if (obj == nullptr)
    {
        return;
    }
    OBJECT_DATA& o = *obj;
    // S4.1
    for (int* figure : {&fig.DamageLeftMin, &fig.DamageLeftMax, &fig.DamageRightMin, &fig.DamageRightMax})
        *figure += fig.SetDamage + fig.ExtraDamage;
    fig.DamageLeftMin += fig.SetDamageMin;
    fig.DamageRightMin += fig.SetDamageMin;
    fig.DamageLeftMax += fig.SetDamageMax;
    fig.DamageRightMax += fig.SetDamageMax;
    // S4.2
    fig.MagicDamageMin = calc::AddPercent(fig.MagicDamageMin, fig.SetMagicPercent) + fig.SetMagic;
    fig.MagicDamageMax = calc::AddPercent(fig.MagicDamageMax, fig.SetMagicPercent) + fig.SetMagic;
    // S4.3
    o.AddLife = static_cast<int>(static_cast<float>(fig.AddVitality) * gDefaultClassInfo.GetVitalityToLife(o.Class) +
                                 static_cast<float>(o.AddLife));
    o.AddMana = static_cast<int>(static_cast<float>(fig.AddEnergy) * gDefaultClassInfo.GetEnergyToMana(o.Class) +
                                 static_cast<float>(o.AddMana));
    // S4.4
    fig.CriticalDamageRate += fig.SetOption175;
    fig.ExcellentDamageRate += fig.SetOption177;
    // S4.5
    for (int pos : {EQUIP_RING1, EQUIP_RING2, EQUIP_PENDANT})
    {
        const CItem& item = calc::Inv(o, pos);
        if (calc::Present(item) && !calc::IsSocketItem(item) && item.GetSetTypeBits() != 0)
        {
            // The item adds to unsigned bytes; the added resistances are the same bytes, signed.
            uint8_t resistances[RESISTANCE_COUNT];
            std::memcpy(resistances, fig.AddResistance, sizeof(resistances));
            item.AddSetResistance(resistances);
            std::memcpy(fig.AddResistance, resistances, sizeof(resistances));
        }
    }
    // S4.6: the two-handed percent holds only while every hand in use holds a two-handed item.
    const CItem& right = calc::Inv(o, EQUIP_RIGHT_HAND);
    const CItem& left = calc::Inv(o, EQUIP_LEFT_HAND);
    const bool anyHand = calc::Present(right) || calc::Present(left);
    const bool allTwoHanded = (!calc::Present(right) || right.m_TwoHand != 0) &&
                              (!calc::Present(left) || left.m_TwoHand != 0);
    if (!(anyHand && allTwoHanded))
        fig.SetOption183 = 0;
    // S4.7
    if (o.ChangeUp < 2 && o.Life > o.AddLife + o.MaxLife)
    {
        o.Life = o.AddLife + o.MaxLife;
        // TODO(build): GCReFillSend (index, trunc(Life), 0xFF, 0, Shield) of the client protocol
    }
    // S4.8
    gObjCalcMaxBP(obj, fig);
    // S4.9
    if (o.Mana > o.AddMana + o.MaxMana)
    {
        o.Mana = o.AddMana + o.MaxMana;
        // TODO(build): GCManaSend (index, trunc(Mana), 0xFF, 0, BP) of the client protocol
    }
    // S4.10
    o.Defense += fig.SetDefense * 10 / 20;
    o.Defense += o.Defense * fig.DefensePercent / 100;
    if (left.m_Code >= 3072 && left.m_Code <= 3583)
        o.Defense = static_cast<int>(static_cast<float>(o.Defense) * fig.SetShieldDefense / 1000.0f +
                                     static_cast<float>(o.Defense));
}
