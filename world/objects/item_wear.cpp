#include "world/objects/item_wear.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/data/lucky_item_table.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <initializer_list>

namespace
{
constexpr int kNoWearBuff = 100;
constexpr int kBagFirst = 12;
constexpr int kBagLast = 203;
constexpr int kPendantPosition = 9;
constexpr float kTransformRingStep = 0.02f;

enum WearResult
{
    WEAR_NOTHING = 0,
    WEAR_RECALCULATE = 2,
};

const char* ItemName(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

bool HasInventory(const OBJECT_DATA* o)
{
    return o != nullptr && o->Type == OBJ_USER && o->pInventory != nullptr;
}

// The message for the worn position; true when the character must be recalculated.
bool Report(OBJECT_DATA& o, int position, int result)
{
    if (result == WEAR_NOTHING)
        return false;
    GCItemDurabilitySend(o.m_Index, static_cast<uint8_t>(position),
                         static_cast<uint8_t>(static_cast<int>(o.pInventory[position].m_Durability)));
    return result == WEAR_RECALCULATE;
}

void ReportAndRecalculate(OBJECT_DATA& o, int position, int result)
{
    if (Report(o, position, result))
        gMomentFiguresDue.Raise(o.m_Index);
}

int CodeAt(const OBJECT_DATA& o, int position)
{
    return o.pInventory[position].m_Code;
}

bool IsTwoWeaponClass(const OBJECT_DATA& o)
{
    return o.Class == 1 || o.Class == 3 || o.Class == 4;
}

bool IsWeaponCode(int code)
{
    return rules::InRange(code, 0, 2047);
}

// Which wear a single weapon hand takes, by the codes of the two hands.
enum class HandWear
{
    None,
    Ranged,
    Melee,
    Staff,
};

HandWear SingleHandWear(const OBJECT_DATA& o, int& position)
{
    const int left = CodeAt(o, 1);
    const int right = CodeAt(o, 0);
    if (rules::InRange(left, 2048, 2054) || left == 2068 || left == 2069)
    {
        position = 1;
        return HandWear::Ranged;
    }
    position = 0;
    if (rules::InRange(right, 2056, 2062) || rules::InRange(right, 2064, 2559))
        return HandWear::Ranged;
    if (IsWeaponCode(right))
        return HandWear::Melee;
    if (rules::InRange(right, 2560, 3071))
        return HandWear::Staff;
    return HandWear::None;
}

int WearHand(OBJECT_DATA& o, int position, HandWear kind, int defense)
{
    CItem& item = o.pInventory[position];
    switch (kind)
    {
    case HandWear::Ranged:
        return item.WearRangedWeapon(defense, o.m_Index);
    case HandWear::Melee:
        return item.WearMeleeWeapon(defense, o.m_Index);
    case HandWear::Staff:
        return item.WearMagicWeapon(defense, o.m_Index);
    case HandWear::None:
        break;
    }
    return WEAR_NOTHING;
}

// The durability a guardian pet loses from the damage, in the precision its code asks.
float PetLoss(int code, int damage, float slowdown)
{
    if (code == 6657)
    {
        float d = static_cast<float>(damage);
        if (slowdown > 0)
            d = d / slowdown;
        return static_cast<float>(static_cast<double>(d + d) / 10.0) / 10.0f;
    }
    if (code == 6736 || code == 6779)
        return static_cast<float>(static_cast<double>(2 * damage) / 50.0) / 10.0f;
    if (code == 6720 || code == 6721)
        return static_cast<float>(static_cast<double>(static_cast<float>(static_cast<double>(2 * damage) / 10.0)) /
                                  100.0);
    return -1;
}

bool IsPetReplacingMap(int map)
{
    return rules::InRange(map, 11, 17) || map == 52 || rules::InRange(map, 18, 23) || map == 53 || map == 97;
}

// On the event maps a broken guardian is replaced by the first one of its code in the bag.
void ReplaceBrokenPet(OBJECT_DATA& o, int code)
{
    if (!IsPetReplacingMap(o.MapNumber) || !rules::InList(code, {6656, 6657, 6720, 6721}))
        return;
    for (int position = kBagFirst; position <= kBagLast; ++position)
    {
        if (CodeAt(o, position) != code)
            continue;
        uint8_t description[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(description, o.pInventory[position]);
        if (gMomentPetSlotMoveRefused.Ask(o.m_Index, position, description))
            return;
        GCItemMoveResultSend(o.m_Index, 0, PET_POSITION, description);
        GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(position), 0);
        WorldNoticeText(o.m_Index, 82);
        return;
    }
}

int RingStep(const CItem& ring, bool& noRecalculate)
{
    noRecalculate = false;
    const int code = ring.m_Code;
    if (code == 6694)
    {
        noRecalculate = true;
        return 63;
    }
    if (code == 6825 || code == 6826 || code == 6924 || ((code == 6676 || code == 6763) && ring.m_Level == 0))
        return 70;
    if (code == 6666)
        return 0;
    return 1;
}

bool WearsRingDown(const CItem& ring)
{
    const int code = ring.m_Code;
    if (rules::InList(code, {6666, 6695, 6696, 6697, 6724}))
        return (ring.m_Period & 1) == 0;
    if (rules::InList(code, {6732, 6733, 6734, 6778}))
        return ring.m_Period == 0;
    return false;
}
} // namespace

void gObjWearDownArmor(OBJECT_DATA* lpVictim, OBJECT_DATA* lpAttacker)
{
    // The draw comes first, whatever the victim.
    const int position = platform::rand() % 7;
    if (!HasInventory(lpVictim) || lpAttacker == nullptr || HasBuffInSlots(*lpVictim, {kNoWearBuff}))
        return;
    OBJECT_DATA& o = *lpVictim;
    const int code = CodeAt(o, position);
    if (position <= 1 ? !rules::InRange(code, 3072, 3583) : (code < 0 || code == 2055 || code == 2063))
        return;
    ReportAndRecalculate(o, position, o.pInventory[position].WearArmor(lpAttacker->DamageMin, o.m_Index));
}

void gObjWearDownWeaponsByDefense(OBJECT_DATA* lpAttacker, OBJECT_DATA* lpTarget)
{
    if (lpAttacker == nullptr || lpTarget == nullptr || lpAttacker->Type == OBJ_MONSTER ||
        lpAttacker->Type == OBJ_NPC || !HasInventory(lpAttacker) || HasBuffInSlots(*lpAttacker, {kNoWearBuff}) ||
        CodeAt(*lpAttacker, 0) == 41)
        return;
    OBJECT_DATA& o = *lpAttacker;
    const int defense = lpTarget->Defense;
    if (IsTwoWeaponClass(o) && IsWeaponCode(CodeAt(o, 0)) && IsWeaponCode(CodeAt(o, 1)))
    {
        ReportAndRecalculate(o, 0, WearHand(o, 0, HandWear::Ranged, defense));
        if (o.pInventory[1].GetWeaponKind() == 13)
            ReportAndRecalculate(o, 1, WearHand(o, 1, HandWear::Ranged, defense));
        const int hand = platform::rand() % 2 == 0 ? 1 : 0;
        ReportAndRecalculate(o, hand, WearHand(o, hand, HandWear::Melee, defense));
        return;
    }
    int position = 0;
    const HandWear kind = SingleHandWear(o, position);
    if (kind != HandWear::None)
        ReportAndRecalculate(o, position, WearHand(o, position, kind, defense));
}

void gObjWearDownPet(OBJECT_DATA* lpObj, int damage)
{
    if (!HasInventory(lpObj))
        return;
    OBJECT_DATA& o = *lpObj;
    CItem& pet = o.pInventory[PET_POSITION];
    if (!pet.IsItem() || (pet.m_Period & 1) != 0)
        return;
    const int code = pet.m_Code;
    const float loss = PetLoss(code, damage, o.GuardianPetWearValue);
    if (loss < 0)
        return;
    pet.m_Durability -= loss;
    GCItemDurabilitySend(o.m_Index, PET_POSITION, static_cast<uint8_t>(static_cast<int>(pet.m_Durability)));
    if (pet.m_Durability >= 1.0f)
        return;
    gLog.LogAdd("[%s][%s] %s+%d Item is broken because durability is exhausted", o.AccountID, o.Name, ItemName(code),
                pet.m_Level);
    gMomentInventoryItemGone.Raise(o.m_Index, PET_POSITION);
    GCInventoryItemDeleteSend(o.m_Index, PET_POSITION, 1);
    gMomentAppearanceDue.Raise(o.m_Index);
    GCEquipmentChangeSend(o.m_Index, PET_POSITION);
    ReplaceBrokenPet(o, code);
}

void gObjTimeWear(OBJECT_DATA* lpObj, int accessory)
{
    if (!HasInventory(lpObj))
        return;
    OBJECT_DATA& o = *lpObj;
    bool recalculate = false;
    for (int position = 2; position <= 6; ++position)
        if (gLuckyItemTable.IsLuckyEquipment(CodeAt(o, position)))
            recalculate = Report(o, position, o.pInventory[position].WearLuckyItem(o.m_Index)) || recalculate;
    if (accessory)
    {
        if (o.pInventory[WINGS_POSITION].IsItem())
            recalculate = Report(o, WINGS_POSITION, o.pInventory[WINGS_POSITION].WearByTime(1, o.m_Index)) ||
                          recalculate;
        const bool safe = IsValidMapNumber(o.MapNumber) &&
                          (MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & MAP_ATTR_SAFE) != 0;
        if (!safe)
        {
            for (int position : RING_POSITIONS)
            {
                CItem& ring = o.pInventory[position];
                if (!ring.IsItem() || ring.m_Period == 1)
                    continue;
                bool noRecalculate = false;
                const int step = RingStep(ring, noRecalculate);
                if (step == 0)
                    continue;
                const bool changed = Report(o, position, ring.WearByTime(step, o.m_Index));
                recalculate = (changed && !noRecalculate) || recalculate;
            }
        }
        // The pendant wears on every cell, safe zone or not: only the rings are spared in town.
        CItem& pendant = o.pInventory[kPendantPosition];
        if (pendant.IsItem() && pendant.m_Period != 1 && pendant.m_Code != 6666)
            recalculate = Report(o, kPendantPosition, pendant.WearByTime(1, o.m_Index)) || recalculate;
    }
    if (recalculate)
        gMomentFiguresDue.Raise(o.m_Index);
}

void gObjWearDownTransformRings(OBJECT_DATA* lpObj)
{
    if (!HasInventory(lpObj) || lpObj->SkinClass < 0)
        return;
    OBJECT_DATA& o = *lpObj;
    for (int position : RING_POSITIONS)
    {
        CItem& ring = o.pInventory[position];
        if (!ring.IsItem() || !WearsRingDown(ring))
            continue;
        const int before = static_cast<int>(ring.m_Durability);
        ring.m_Durability -= kTransformRingStep;
        if (static_cast<int>(ring.m_Durability) < before)
        {
            if (ring.m_Durability < 1.0f)
                ring.m_Durability = 0;
            GCItemDurabilitySend(o.m_Index, static_cast<uint8_t>(position),
                                 static_cast<uint8_t>(static_cast<int>(ring.m_Durability)));
        }
        if (ring.m_Durability > 0)
            continue;
        gMomentRingLookDue.Raise(o.m_Index);
        gLog.LogAdd("[%s][%s] %s+%d %d Item broken because durability exhausted", o.AccountID, o.Name,
                    ItemName(ring.m_Code), ring.m_Level, 0);
        ring.Clear();
        GCInventoryItemDeleteSend(o.m_Index, static_cast<uint8_t>(position), 0);
    }
}
