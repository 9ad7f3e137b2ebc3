#include "world/combat/item_option_bonuses.h"

#include "world/combat/calc_common.h"
#include "world/base/client_engine.h"
#include "world/items/excellent_options.h"
#include "world/data/items/formula_data.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item_attribute.h"
#include "world/items/period_item.h"
#include "world/items/pentagram_item.h"

#include <array>
#include <cstdint>

namespace
{
bool IsMagicItem(int code)
{
    return (code >= 2560 && code <= 3071) || code == 6668 || code == 6681 || code == 6683;
}
bool IsShieldCode(int code)
{
    return code >= 3072 && code <= 3583;
}

// Extended excellent options ride in the first three socket bytes of items that have no sockets.
void ApplyExtendedOptions(OBJECT_DATA& obj, const CItem& item)
{
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    const int category = ItemCategory(item.m_Code);
    const int index = ItemIndex(item.m_Code);
    if (attr.Type == ITEM_TYPE_SOCKET || (category == 12 && index >= 200 && index <= 220) ||
        (index >= 306 && index <= 310) || gPentagramSystem.IsErrtel(item.m_Code))
        return;
    for (int i = 0; i < 3; ++i)
    {
        if (item.m_Socket[i] != 255)
            gObjApplyMasteryItemOption(&obj, item, attr.KindA, item.m_Socket[i]);
    }
}

// L / 20 or 2 %, to the pair a weapon-part item feeds.
void AddWeaponExcellent(OBJECT_DATA& obj, int position, const CItem& item, bool percent, int l20)
{
    auto raise = [&](int& figure) { figure = percent ? calc::AddPercent(figure, 2) : figure + l20; };
    if (IsMagicItem(item.m_Code))
    {
        raise(obj.MagicDamageMax);
        raise(obj.MagicDamageMin);
        return;
    }
    if (position == EQUIP_RIGHT_HAND || position == EQUIP_PENDANT)
    {
        raise(obj.DamageRightMin);
        raise(obj.DamageRightMax);
    }
    if (position == EQUIP_LEFT_HAND || position == EQUIP_PENDANT)
    {
        if (item.GetWeaponKind() == 13)
        {
            raise(obj.DamageRightMin);
            raise(obj.DamageRightMax);
        }
        else
        {
            raise(obj.DamageLeftMin);
            raise(obj.DamageLeftMax);
        }
    }
}

bool IsListedShield(int code)
{
    return (code >= 3072 && code <= 3088) || code == 3093 || (code >= 3101 && code <= 3104) ||
           (code >= 3116 && code <= 3122);
}

// The master weapon pass, one row per weapon-bound value in the order of MasterFigureValues::WeaponValues.
enum WeaponAction : uint8_t
{
    WA_CLEAR,
    WA_MAGIC,
    WA_DEFENSE,
    WA_SPEED,
    WA_CURSE,
    WA_SPEED_RIGHT, // only the right hand's kind counts
    WA_MOUNT_DEFENSE,
};
struct WeaponValueRow
{
    int8_t Kind;
    WeaponAction Action;
};
constexpr std::array<WeaponValueRow, MasterFigureValues::kWeaponValueCount> kWeaponValueRows = {{
    {0, WA_CLEAR},    {0, WA_CLEAR},   {5, WA_MAGIC},   {4, WA_MAGIC},   {9, WA_MAGIC},   {6, WA_DEFENSE},
    {6, WA_DEFENSE},  {6, WA_DEFENSE}, {6, WA_DEFENSE}, {4, WA_SPEED},   {10, WA_SPEED},  {10, WA_CURSE},
    {5, WA_CLEAR},    {8, WA_CLEAR},   {9, WA_CLEAR},   {11, WA_CLEAR},  {6, WA_CLEAR},   {6, WA_CLEAR},
    {6, WA_CLEAR},    {6, WA_CLEAR},   {1, WA_SPEED_RIGHT}, {1, WA_CLEAR}, {2, WA_CLEAR}, {2, WA_CLEAR},
    {3, WA_CLEAR},    {3, WA_CLEAR},   {7, WA_CLEAR},   {11, WA_CLEAR},  {11, WA_CLEAR},  {11, WA_CLEAR},
    {7, WA_SPEED},    {8, WA_CLEAR},   {-1, WA_MOUNT_DEFENSE}, {12, WA_CLEAR},
}};

void SendItemRemoved(OBJECT_DATA& obj, int position)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0x28, static_cast<uint8_t>(position), 0x01};
    ClientPacketSend(obj.m_Index, frame, sizeof(frame));
}
}

void gObjCalcAccessoryBonuses(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    int32_t* counters[6] = {&obj->AccessoryBonus171, &obj->AccessoryBonus172, &obj->AccessoryBonus173,
                            &obj->AccessoryBonus174, &obj->AccessoryBonus175, &obj->AccessoryBonus176};
    for (int pos : {EQUIP_PENDANT, EQUIP_RING1, EQUIP_RING2})
    {
        const CItem& item = calc::Inv(*obj, pos);
        if (!calc::Present(item) || item.m_Valid == 0 || item.m_Durability == 0.0f)
            continue;
        if (item.m_Code >= 6827 && item.m_Code <= 6832)
            *counters[item.m_Code - 6827] += item.m_Level + ((item.IsExcellentOrSocketed() != 0) ? 3 : 1);
    }
}

void gObjCalcExcellentOptions(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    OBJECT_DATA& o = *obj;
    const int l20 = calc::LevelAndMaster(o) / 20;

    for (int pos : {EQUIP_RIGHT_HAND, EQUIP_LEFT_HAND, EQUIP_PENDANT})
    {
        const CItem& item = calc::Inv(o, pos);
        if (!calc::Present(item) || IsShieldCode(item.m_Code) || item.m_Durability == 0.0f || item.m_Valid != 1)
            continue;
        const int x = item.m_Excellent;
        const bool socket = calc::IsSocketItem(item);
        if ((x & 0x10) && !socket)
            AddWeaponExcellent(o, pos, item, false, l20);
        if ((x & 0x08) && !socket)
            AddWeaponExcellent(o, pos, item, true, 0);
        if ((x & 0x20) && !socket)
            o.ExcellentDamageRate += 10;
        if ((x & 0x04) && !socket)
        {
            o.AttackSpeed += 7;
            o.MagicSpeed += 7;
        }
        if (x & 0x02)
            o.LifeOnKill += 8;
        if ((x & 0x01) && !socket)
            o.ManaOnKill += 8;
        ApplyExtendedOptions(o, item);
    }

    int armour[10] = {EQUIP_HELM, EQUIP_ARMOUR, EQUIP_PANTS, EQUIP_GLOVES, EQUIP_BOOTS,
                      EQUIP_WINGS, EQUIP_PET, EQUIP_RING1, EQUIP_RING2, -1};
    if (IsListedShield(calc::Inv(o, EQUIP_LEFT_HAND).m_Code))
        armour[9] = EQUIP_LEFT_HAND;
    int applied = 0;
    for (int pos : armour)
    {
        if (pos < 0 || pos == EQUIP_WINGS || applied >= 8)
            continue;
        const CItem& item = calc::Inv(o, pos);
        if (!calc::Present(item) || !(item.IsExcellentOrSocketed() != 0) || item.m_Durability == 0.0f ||
            item.m_Valid != 1)
            continue;
        ++applied;
        const int x = item.m_Excellent;
        const bool socket = calc::IsSocketItem(item);
        if ((x & 0x20) && !socket)
            o.AddLife += static_cast<int16_t>(static_cast<int>(4 * o.MaxLife / 100));
        if ((x & 0x10) && !socket)
            o.AddMana += static_cast<int16_t>(static_cast<int>(4 * o.MaxMana / 100));
        if ((x & 0x02) && !socket)
            o.DefenseSuccessRatePvM += o.DefenseSuccessRatePvM * 10 / 100;
        if ((x & 0x01) && !socket)
            o.MonsterZenBonus = static_cast<int16_t>(o.MonsterZenBonus + 30);
        if ((x & 0x08) && !socket)
            o.DamageDecrease = static_cast<uint8_t>(o.DamageDecrease + 4);
        if ((x & 0x04) && !socket)
            o.DamageReflect = static_cast<uint8_t>(o.DamageReflect + 5);
        ApplyExtendedOptions(o, item);
    }
}

void gObjApplyMasteryItemOption(OBJECT_DATA* obj, const CItem& item, int kindA, int option)
{
    if (obj == nullptr || option < 6 || !IsValidItemCode(item.m_Code))
    {
        return;
    }
    OBJECT_DATA& o = *obj;
    const int c = (o.Level >= 400 && o.ChangeUp >= 2) ? calc::LevelAndMaster(o) : o.Level;
    const int baseLevel = ItemAttribute[item.m_Code].Level;
    const bool attackKind = kindA == 14 || kindA == 16;
    const bool defenseKind = kindA == 15 || kindA == 17;
    for (const ExcellentOptionEntry& row : GetExcellentOptionTables().Common)
    {
        if ((row.ItemKindA_1 != kindA && row.ItemKindA_2 != kindA && row.ItemKindA_3 != kindA) ||
            row.Number != option || row.Operator != 100 || row.Value < 0 || row.Value >= MAX_FORMULA_ENTRY)
            continue;
        const char* formula = gFormulaData.ExcellentOption[row.Value].Data;
        // Every figure takes its own evaluation of the formula.
        auto add = [&](int& figure) {
            const double f = attackKind ? gFormulaData.Evaluate(formula, baseLevel, c)
                                        : gFormulaData.Evaluate(formula, baseLevel);
            figure = static_cast<int>(static_cast<float>(figure) + static_cast<float>(f));
        };
        if (attackKind && (option == 6 || option == 7))
        {
            for (int* figure : {&o.DamageRightMin, &o.DamageRightMax, &o.DamageLeftMin, &o.DamageLeftMax,
                                &o.MagicDamageMin, &o.MagicDamageMax})
                add(*figure);
            if (option == 7)
            {
                add(o.CurseDamageMin);
                add(o.CurseDamageMax);
            }
        }
        else if (defenseKind && option == 6)
            add(o.AddLife);
        else if (defenseKind && option == 7)
            add(o.AddMana);
        else if (defenseKind && option == 8)
        {
            int decrease = o.DamageDecreaseSkill;
            add(decrease);
            o.DamageDecreaseSkill = static_cast<uint8_t>(decrease);
        }
        else if (defenseKind && option == 9)
        {
            static constexpr std::array<std::pair<int, int>, 6> kShieldValues = {
                {{3117, 45}, {3118, 51}, {3119, 57}, {3120, 62}, {3121, 68}, {3122, 72}}};
            int value = 42;
            for (const auto& [code, v] : kShieldValues)
            {
                if (calc::Inv(o, EQUIP_LEFT_HAND).m_Code == code)
                    value = v;
            }
            o.MasteryShieldValue = static_cast<int16_t>(o.MasteryShieldValue + value);
        }
    }
}

void gObjApplyJewelryItemBonuses(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    OBJECT_DATA& o = *obj;
    for (int pos : {EQUIP_PENDANT, EQUIP_RING1, EQUIP_RING2})
    {
        const CItem& item = calc::Inv(o, pos);
        if (!calc::Present(item) || item.m_Durability <= 0.0f || calc::Expired(item))
            continue;
        const int code = item.m_Code;
        if (code >= 6765 && code <= 6771)
            o.LifeRegenBonus = static_cast<uint8_t>(o.LifeRegenBonus + 3);
        switch (code)
        {
        case 6765:
            o.AddMana += static_cast<int16_t>(static_cast<int>(o.MaxMana * 4 / 100));
            break;
        case 6766:
            o.AddLife += static_cast<int16_t>(static_cast<int>(o.MaxLife * 4 / 100));
            break;
        case 6767:
            o.MonsterZenBonus = static_cast<int16_t>(o.MonsterZenBonus + 30);
            break;
        case 6768:
            o.DamageDecrease = static_cast<uint8_t>(o.DamageDecrease + 4);
            break;
        case 6769:
        case 6785:
            o.ExcellentDamageRate += 10;
            break;
        case 6770:
            o.AttackSpeed += 7;
            o.MagicSpeed += 7;
            break;
        case 6771:
            o.ManaOnKill += 1;
            break;
        case 6784:
            o.CriticalDamageRate += 10;
            break;
        case 6786:
            o.AddLife += 50;
            break;
        case 6787:
            o.AddMana += 50;
            break;
        case 6788:
            o.AddLife += 100;
            o.AddShield += 500;
            break;
        case 6789:
            o.AddMana += 100;
            o.AddBP += 500;
            break;
        default:
            break;
        }
    }
}

void gObjApplyMasterWeaponPassives(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
    {
        return;
    }
    OBJECT_DATA& o = *obj;
    const int rightKind = calc::Inv(o, EQUIP_RIGHT_HAND).GetWeaponKind();
    const int leftKind = calc::Inv(o, EQUIP_LEFT_HAND).GetWeaponKind();
    for (size_t i = 0; i < kWeaponValueRows.size(); ++i)
    {
        float& value = o.MasterEffects.WeaponValues[i];
        if (value <= 0.0f)
            continue;
        const WeaponValueRow& row = kWeaponValueRows[i];
        if (row.Action == WA_MOUNT_DEFENSE)
        {
            const CItem* mount = calc::RiddenMount(o);
            if (mount != nullptr && mount->m_Code == 6660)
                o.Defense = calc::AddFloat(o.Defense, value);
            continue;
        }
        const bool held = row.Action == WA_SPEED_RIGHT ? rightKind == row.Kind
                                                       : (rightKind == row.Kind || leftKind == row.Kind);
        switch (row.Action)
        {
        case WA_CLEAR:
            if (!held)
                value = 0.0f;
            break;
        case WA_MAGIC:
            if (held)
            {
                o.MagicDamageMin = calc::AddFloat(o.MagicDamageMin, value);
                o.MagicDamageMax = calc::AddFloat(o.MagicDamageMax, value);
            }
            break;
        case WA_DEFENSE:
            if (held)
                o.Defense = calc::AddFloat(o.Defense, value);
            break;
        case WA_SPEED:
        case WA_SPEED_RIGHT:
            if (held)
            {
                o.AttackSpeed = calc::AddFloat(o.AttackSpeed, value);
                o.MagicSpeed = calc::AddFloat(o.MagicSpeed, value);
            }
            break;
        case WA_CURSE:
            if (held)
            {
                o.CurseDamageMin = calc::AddFloat(o.CurseDamageMin, value);
                o.CurseDamageMax = calc::AddFloat(o.CurseDamageMax, value);
            }
            break;
        case WA_MOUNT_DEFENSE:
            break;
        }
    }

    const CItem& wings = calc::Inv(o, EQUIP_WINGS);
    const bool validWings = calc::Present(wings) && wings.m_Valid == 1;
    if (o.MasterEffects.Wing > 0.0f)
    {
        if (validWings && (o.Class == 0 || o.Class == 3 || o.Class == 5))
        {
            o.MagicDamageMin = calc::AddFloat(o.MagicDamageMin, o.MasterEffects.Wing);
            o.MagicDamageMax = calc::AddFloat(o.MagicDamageMax, o.MasterEffects.Wing);
            if (o.Class == 5)
            {
                o.CurseDamageMin = calc::AddFloat(o.CurseDamageMin, o.MasterEffects.Wing);
                o.CurseDamageMax = calc::AddFloat(o.CurseDamageMax, o.MasterEffects.Wing);
            }
        }
        else if (!validWings && ((o.Class >= 1 && o.Class <= 4) || o.Class == 6))
        {
            o.MasterEffects.Wing = 0.0f;
        }
    }
}

std::vector<int> gObjFindExpiredPeriodItems(OBJECT_DATA* obj)
{
    std::vector<int> positions;
    if (obj == nullptr || obj->Type != OBJ_USER || obj->pInventory == nullptr)
    {
        return positions;
    }
    for (int pos = EQUIP_COUNT; pos < INVENTORY_SIZE; ++pos)
    {
        if (calc::Present(obj->pInventory[pos]) && calc::Expired(obj->pInventory[pos]))
            positions.push_back(pos);
    }
    for (int pos = 0; pos < EQUIP_COUNT; ++pos)
    {
        if (calc::Present(obj->pInventory[pos]) && calc::Expired(obj->pInventory[pos]))
            positions.push_back(pos);
    }
    return positions;
}

void gObjRemoveExpiredPeriodItems(OBJECT_DATA* obj, const std::vector<int>& positions)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
    {
        return;
    }
    // The slot's own record goes through the inventory's deletion (cells, equipment skills); a record outside
    // the object table only has its item cleared.
    const bool tableUser = InventoryUser(obj->m_Index) == obj;
    for (int pos : positions)
    {
        if (pos < 0 || pos >= INVENTORY_SIZE || !calc::Present(obj->pInventory[pos]))
            continue;
        const CItem& item = obj->pInventory[pos];
        gPeriodItemEx.ForceRemoveItem(obj, item.m_Code, item.m_Serial);
        // The record only forgets the item: the item itself leaves the inventory here.
        if (tableUser)
            gObjInventoryDeleteItem(obj->m_Index, pos);
        else
            obj->pInventory[pos].Clear();
        if (pos < EQUIP_COUNT)
            SendItemRemoved(*obj, pos);
    }
}
