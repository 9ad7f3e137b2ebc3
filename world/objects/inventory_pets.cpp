#include "world/objects/inventory_pets.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_class.h"
#include "world/objects/guild_war_summons.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"

#include <algorithm>
#include <initializer_list>

namespace
{
constexpr int kBagFirst = 12;
constexpr int kBagLast = 203;
constexpr int kDarkSpirit = 6661;
constexpr float kBuffItemInUse = 254.0f;
constexpr std::initializer_list<int> kRidePets = {6658, 6659, 6660, 6693};

// The four buff-item groups of the bag.
constexpr int kBuffGroups = 4;
const std::initializer_list<int> kBuffGroupCodes[kBuffGroups] = {
    {6784, 6785}, {6786, 6787, 6788, 6789}, {6790}, {6833, 6834, 6835}};

bool IsPlayer(const OBJECT_DATA* o)
{
    return o != nullptr && o->Type == OBJ_USER && o->pInventory != nullptr;
}

bool IsBagPosition(int position)
{
    return position >= kBagFirst && position <= kBagLast;
}

int BuffGroupOf(int code)
{
    for (int group = 0; group < kBuffGroups; ++group)
        if (rules::InList(code, kBuffGroupCodes[group]))
            return group;
    return -1;
}

const CItem* ItemAt(const OBJECT_DATA* o, int position)
{
    if (o == nullptr || o->pInventory == nullptr || position < 0 || position >= INVENTORY_SIZE)
        return nullptr;
    return &o->pInventory[position];
}

bool LiveItemWithCode(const OBJECT_DATA* o, int position, int code)
{
    const CItem* item = ItemAt(o, position);
    return item != nullptr && item->m_Code == code && item->m_Durability > 0.0f;
}

void TestPosition(OBJECT_DATA& o, int position)
{
    CItem& item = o.pInventory[position];
    if (item.m_Code < 0)
        return;
    if (rules::InList(item.m_Code, kRidePets) && item.m_PetInUse == 1)
    {
        o.RidePetSlot = static_cast<uint8_t>(position);
        item.m_PetActive = 1;
        gLog.LogAdd("[CRenewal][InvenPet][SearchRidePet][%s][%s] [Success] PetIndex:[%d], Pos:[%d]", o.AccountID,
                    o.Name, item.m_Code, position);
        return;
    }
    if (item.m_Code == kDarkSpirit && item.m_PetInUse == 1)
    {
        o.DarkSpiritSlot = static_cast<uint8_t>(position);
        item.m_PetActive = 1;
        gLog.LogAdd("[DarkSpirit][InvenPet][SearchDarkSpirit][%s][%s] [Success] PetIndex:[%d], Pos:[%d]", o.AccountID,
                    o.Name, item.m_Code, position);
        return;
    }
    const int group = BuffGroupOf(item.m_Code);
    if (group >= 0 && item.m_Durability == kBuffItemInUse && o.lpUserData != nullptr &&
        !IsBagPosition(o.lpUserData->BagBuffItemPos[group]))
        o.lpUserData->BagBuffItemPos[group] = static_cast<uint8_t>(position);
}

// One buff group: false when the item's buff record is missing.
bool SyncBuffGroup(OBJECT_DATA& o, int group)
{
    uint8_t& entry = o.lpUserData->BagBuffItemPos[group];
    if (!IsBagPosition(entry))
        return true;
    const CItem& item = o.pInventory[entry];
    const BuffEffectInfo* buff = gBuffScriptLoader.GetBuffDataFromItemCode(item.m_Code);
    if (buff == nullptr)
        return false;
    if (item.m_Durability != kBuffItemInUse)
    {
        entry = 0;
        gObjRemoveBuffEffect(&o, buff->Index);
    }
    else
        gObjAddBuffEffectFromItem(&o, buff->Index);
    return true;
}

bool SyncRidePet(OBJECT_DATA& o)
{
    const int position = o.RidePetSlot;
    if (!IsBagPosition(position))
        return true;
    const CItem& pet = o.pInventory[position];
    gLog.LogAdd("[CRenewal][InvenPet][InvenPetBuff][%s][%s] PetIndex:[%d], Pos:[%d]", o.AccountID, o.Name, pet.m_Code,
                position);
    const BuffEffectInfo* buff = gBuffScriptLoader.GetBuffDataFromItemCode(pet.m_Code);
    if (buff == nullptr)
    {
        gLog.LogAdd("[CRenewal][InvenPet][InvenPetBuff][%s][%s] PetIndex:[%d], Pos:[%d] [Fail] lpBuffData is Null",
                    o.AccountID, o.Name, pet.m_Code, position);
        return false;
    }
    if (pet.m_PetInUse != 1)
    {
        gObjRemoveBuffEffect(&o, buff->Index);
        gLog.LogAdd("[CRenewal][InvenPet][RemoveInvenPetBuff][%s][%s] PetIndex:[%d], Pos:[%d] [Success] Remove "
                    "InvenPet Buff",
                    o.AccountID, o.Name, pet.m_Code, position);
        const int skill = gMomentItemSkill.Ask(pet).value_or(0);
        const int slot = gObjMagicDel(&o, skill);
        if (slot >= 0)
            GCSkillDeleteSend(o.m_Index, static_cast<uint8_t>(slot), skill, static_cast<uint8_t>(pet.m_Level));
        o.RidePetSlot = 0;
        return true;
    }
    if (o.RidePetBuffCode != -1)
        return true;
    gObjAddBuffEffectFromItem(&o, buff->Index);
    gLog.LogAdd("[CRenewal][InvenPet][ReqInvenPetBuff][%s][%s] PetIndex:[%d], Pos:[%d] [Success] Register InvenPet "
                "Buff",
                o.AccountID, o.Name, pet.m_Code, position);
    if (pet.m_SkillFlag != 0)
    {
        const int skill = gMomentItemSkill.Ask(pet).value_or(0);
        const int slot = gObjWeaponMagicAdd(&o, skill, pet.m_Level);
        if (slot >= 0)
            GCSkillAddSend(o.m_Index, static_cast<uint8_t>(slot), skill, static_cast<uint8_t>(pet.m_Level));
    }
    o.RidePetBuffCode = pet.m_Code;
    return true;
}

bool SyncDarkSpirit(OBJECT_DATA& o)
{
    const int position = o.DarkSpiritSlot;
    if (!IsBagPosition(position))
        return true;
    const CItem& spirit = o.pInventory[position];
    const BuffEffectInfo* buff = gBuffScriptLoader.GetBuffDataFromItemCode(spirit.m_Code);
    if (buff == nullptr)
    {
        gLog.LogAdd("[DarkSpirit][InvenPet][InvenPetBuff][%s][%s] PetIndex:[%d], Pos:[%d] [Fail] lpBuffData is Null",
                    o.AccountID, o.Name, spirit.m_Code, position);
        return false;
    }
    if (spirit.m_PetInUse == 1)
    {
        if (!gObjHasBuffEffect(&o, buff->Index))
            gObjAddBuffEffectFromItem(&o, buff->Index);
        return true;
    }
    gObjRemoveBuffEffect(&o, buff->Index);
    o.DarkSpiritSlot = 0;
    return true;
}
} // namespace

int gObjSearchInventoryPets(int index)
{
    if (!gObjIndexInRange(index) || !IsPlayer(&gObj[index]))
        return 0;
    for (int position = kBagFirst; position <= kBagLast; ++position)
        TestPosition(gObj[index], position);
    return 1;
}

int gObjCheckInventoryPet(int index, int position)
{
    if (!gObjIndexInRange(index) || !IsPlayer(&gObj[index]) || !IsBagPosition(position) ||
        gObj[index].pInventory[position].m_Code < 0)
        return 0;
    TestPosition(gObj[index], position);
    return 1;
}

int gObjInventoryPetBuffs(int index)
{
    if (!gObjIndexInRange(index) || !IsPlayer(&gObj[index]) || gObj[index].lpUserData == nullptr)
        return 0;
    OBJECT_DATA& o = gObj[index];
    // A missing record keeps only its own item out of step; the rest are still synced.
    bool complete = true;
    for (int group = 0; group < kBuffGroups; ++group)
        complete = SyncBuffGroup(o, group) && complete;
    complete = SyncRidePet(o) && complete;
    complete = SyncDarkSpirit(o) && complete;
    return complete ? 1 : 0;
}

int gObjHasDamageAbsorbPet(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->Type == OBJ_USER && LiveItemWithCode(lpObj, PET_POSITION, 6656) ? 1 : 0;
}

int gObjHasLiveGuardianAngel(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->Type == OBJ_USER && LiveItemWithCode(lpObj, PET_POSITION, 6721) ? 1 : 0;
}

int gObjHasLiveWings(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER)
        return 0;
    const CItem* wings = ItemAt(lpObj, WINGS_POSITION);
    return wings != nullptr && wings->m_Code >= 0 && GetItemWingGrade(wings->m_Code) != WING_GRADE_NONE &&
                   wings->m_Durability > 0.0f
               ? 1
               : 0;
}

int gObjHasLiveHelperPet(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->RidePetSlot != 0 && LiveItemWithCode(lpObj, lpObj->RidePetSlot, 6658) ? 1 : 0;
}

int gObjItemCodeAt(const OBJECT_DATA& obj, int position)
{
    const CItem* item = ItemAt(&obj, position);
    return item != nullptr ? item->m_Code : -1;
}

int gObjRiddenItemCode(const OBJECT_DATA& obj)
{
    return obj.RidePetSlot != 0 ? gObjItemCodeAt(obj, obj.RidePetSlot) : -1;
}

bool gObjIsRiding(const OBJECT_DATA& obj)
{
    return obj.RidePetSlot != 0 && obj.RidePetBuffCode != -1;
}

void gObjDismissSummonForFlight(int index)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xF3, 0x20, 0x00};
    ClientPacketSend(index, frame, sizeof(frame));
    gObjRemoveSummonedMonster(index);
}
