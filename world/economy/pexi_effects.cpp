// The option of an equipped companion: its effect while equipped, the option queries of the statistics and
// combat code, the condition checks on their hooks, and the shown companion.
#include "world/wire/client/pexi_messages.h"
#include "world/economy/pexi_system.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/combat/calc_character.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr const char* kSource = "PexiSystem";
constexpr int kSlots = 2;
constexpr int kPartyReach = 9;

// The option types that each query of GetEquipOptionValue adds up.
constexpr int kQueryTypes[9][2] = {{-1, -1}, {4, 11}, {3, 10}, {5, 12}, {13, -1},
                                   {18, -1}, {18, 20}, {19, 21}, {19, -1}};
// A weekday's bit, Sunday first.
constexpr int kWeekdayBits[7] = {0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

bool Occupied(const OBJECT_DATA* obj, int slot)
{
    return obj->pPexiInventory != nullptr && obj->pPexiInventory[slot].IsItem();
}

bool Counts(const OBJECT_DATA* obj, int slot)
{
    return Occupied(obj, slot) && obj->CompanionOptions[slot].Condition == 1 &&
           obj->pPexiInventory[slot].m_Durability > 0;
}

int ConditionTarget(const CPexiInfo& info)
{
    return info.ConditionType == 6 ? info.ConditionValue2 : info.ConditionValue1;
}

// Types 1 to 4 by the current state of the user; -1 for types checked elsewhere.
int MapFreeCondition(const OBJECT_DATA* obj, const CPexiInfo& info)
{
    switch (info.ConditionType)
    {
    case 1:
        return obj->MapNumber == info.ConditionValue1 ? 1 : 0;
    case 2:
        return obj->Level >= info.ConditionValue1 && obj->Level <= info.ConditionValue2 ? 1 : 0;
    case 3:
    {
        const int hour = platform::LocalNow().tm_hour;
        return hour >= info.ConditionValue1 && hour < info.ConditionValue2 ? 1 : 0;
    }
    case 4:
        return (info.ConditionValue1 & kWeekdayBits[platform::LocalNow().tm_wday % 7]) != 0 ? 1 : 0;
    default:
        return -1;
    }
}

} // namespace

void GCPexiCombatNoticeSend(OBJECT_DATA* obj, int slot, int type, int target)
{
    PexiMsg::GCCombatNotice msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kCombatNotice, sizeof(msg));
    msg.slot = static_cast<uint8_t>(slot);
    msg.type = static_cast<uint8_t>(type);
    msg.userH = static_cast<uint8_t>(obj->m_Index >> 8);
    msg.userL = static_cast<uint8_t>(obj->m_Index & 0xFF);
    msg.targetH = static_cast<uint8_t>(target >> 8);
    msg.targetL = static_cast<uint8_t>(target & 0xFF);
    ClientPacketSend(obj->m_Index, &msg, sizeof(msg));
    GCSendToViewportUsers(obj, &msg, sizeof(msg));
}

void CPexiSystem::SendConditionState(int index, int slot, int flag)
{
    PexiMsg::GCSlotByte msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kCondition, sizeof(msg));
    msg.slot = static_cast<uint8_t>(slot);
    msg.value = static_cast<uint8_t>(flag);
    ClientPacketSend(index, &msg, sizeof(msg));
}

bool CPexiSystem::SetUserPexiEffect(OBJECT_DATA* obj, int code, int level, int slot)
{
    if (slot < 0 || slot >= kSlots)
        return true;
    const CPexiInfo* info = FindPexiInfo(code);
    if (info == nullptr)
    {
        gLog.LogAdd("[SetUserPexiEffect][PexiSystem][Error] pCPexiInfo is NULL [%s][%s]", obj->AccountID, obj->Name);
        return false;
    }
    PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
    s.OptionType = static_cast<uint8_t>(info->OptionType);
    s.Value = info->Values[std::clamp(level, 0, 5)];
    if (slot == 1)
        s.Value /= 2;
    s.AddOptionType = static_cast<uint8_t>(info->AddOptionType);
    s.AddOptionValue = info->AddOptionValue;
    s.InfoID = info->ID;
    s.ItemCode = code;
    s.Info = info;
    s.Fired = 0;
    s.SkillDelay = info->SkillDelayTime;
    s.CombatStamp = GetTickCount() + static_cast<uint32_t>(info->SkillDelayTime);
    if (s.AddOptionType == 1)
        s.BoostedValue = s.AddOptionValue * s.Value;
    else if (s.AddOptionType == 2)
        s.BoostedValue = s.AddOptionValue + s.Value;
    else if (s.AddOptionType == 3)
        s.BoostedValue = s.Value;
    return true;
}

void CPexiSystem::ClearUserPexiEffect(OBJECT_DATA* obj, int slot)
{
    if (slot < 0 || slot >= kSlots || obj->CompanionOptions[slot].Info == nullptr)
        return;
    obj->CompanionOptions[slot] = PEXI_OPTION_STATE{};
}

int CPexiSystem::EffectiveValue(const OBJECT_DATA* obj, int slot) const
{
    const PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
    const bool expired = (obj->pPexiInventory[slot].m_SocketBonus & PEXI_EXPIRED_MARK) != 0;
    return expired ? s.Value : s.BoostedValue;
}

bool CPexiSystem::ConditionRestored(const OBJECT_DATA* obj, int slot) const
{
    const PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
    if (s.Info == nullptr)
        return false;
    switch (s.Info->ConditionType)
    {
    case 5:
        return s.Progress >= s.Info->ConditionValue1;
    case 6:
        return s.Progress >= s.Info->ConditionValue2;
    case 7:
        return s.Progress / 60 >= s.Info->ConditionValue1;
    default:
        return false;
    }
}

int CPexiSystem::EquipPexi(int index, int target, int source)
{
    if (!gObjIsUserIndex(index))
        return 0;
    OBJECT_DATA* obj = &gObj[index];
    if (obj->Type != OBJ_USER || obj->pPexiInventory == nullptr)
        return 0;
    const auto equipped = [](int slot) { return slot == 0 || slot == 1; };
    if (equipped(target) && Occupied(obj, target))
    {
        const CItem& item = obj->pPexiInventory[target];
        // the item move and its caller both report the move: the second report finds the effect in place
        const PEXI_OPTION_STATE& placed = obj->CompanionOptions[target];
        if (placed.Info != nullptr && placed.ItemCode == item.m_Code && !(equipped(source) && !Occupied(obj, source) &&
                                                                          obj->CompanionOptions[source].Info != nullptr))
            return 0;
        obj->CompanionCodes[target] = item.m_Code;
        obj->CompanionLevels[target] = static_cast<uint8_t>(item.m_Level);
        obj->CompanionLastSent[target] = 0xFF;
        if (equipped(source) && !Occupied(obj, source))
        {
            // the companion changed equipped slot: its progress goes along
            const int progress = obj->CompanionOptions[source].Progress;
            SetUserPexiEffect(obj, item.m_Code, item.m_Level, target);
            obj->CompanionOptions[target].Progress = progress;
            obj->CompanionCodes[source] = -1;
            obj->CompanionLevels[source] = 0;
            if (obj->CompanionOptions[target].Info == nullptr)
                return -1;
            CheckPexiCondition(obj, target);
            if (ConditionRestored(obj, target))
            {
                obj->CompanionOptions[target].Condition = 1;
                SendConditionState(index, target, 1);
            }
            ClearUserPexiEffect(obj, source);
            SendConditionState(index, source, 0);
            GCPexiEquipmentChangeSend(index, source);
            GCPexiEquipmentChangeSend(index, target);
            gObjCalCharacter.Recalculate(index);
            return 0;
        }
        SetUserPexiEffect(obj, item.m_Code, item.m_Level, target);
        CheckPexiCondition(obj, target);
        GCPexiEquipmentChangeSend(index, target);
        gObjCalCharacter.Recalculate(index);
    }
    if (target >= 2 && equipped(source) && !Occupied(obj, source))
    {
        obj->CompanionCodes[source] = -1;
        obj->CompanionLevels[source] = 0;
        ClearUserPexiEffect(obj, source);
        SendConditionState(index, source, 0);
        GCPexiEquipmentChangeSend(index, source);
        gObjCalCharacter.Recalculate(index);
    }
    return 0;
}

bool CPexiSystem::GetEquipOptionValue(OBJECT_DATA* obj, int& value, int query)
{
    value = 0;
    if (obj == nullptr || obj->pPexiInventory == nullptr || obj->PexiInventoryLoaded != 1 || query < 1 || query > 8)
        return false;
    bool added = false;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        const int type = obj->CompanionOptions[slot].OptionType;
        if (!Counts(obj, slot) || (type != kQueryTypes[query][0] && type != kQueryTypes[query][1]))
            continue;
        value += EffectiveValue(obj, slot);
        added = true;
    }
    return added;
}

bool CPexiSystem::CheckAttackOption(OBJECT_DATA* obj, int type, int& value, OBJECT_DATA* target)
{
    value = 0;
    const bool userOpponent = target != nullptr && target->Type == OBJ_USER;
    if (userOpponent && ((type >= 8 && type <= 14) || type == 20 || type == 21))
        return false;
    if (obj == nullptr || obj->pPexiInventory == nullptr || obj->PexiInventoryLoaded != 1)
        return false;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        if (!Counts(obj, slot) || s.OptionType != type)
            continue;
        value = EffectiveValue(obj, slot);
        if (type == 22 && userOpponent)
            value = value * 40 / 100;
        if (type == 51 || type == 54)
        {
            if (s.Fired == 1)
                return false;
            s.Fired = 1;
            GCPexiCombatNoticeSend(obj, slot, type, obj->m_Index);
        }
        return true;
    }
    return false;
}

void CPexiSystem::CheckPexiCondition(OBJECT_DATA* obj, int slot)
{
    if (slot < 0 || slot >= kSlots)
    {
        gLog.LogAdd("[PexiSystem][Error] Pexi Equip Pos [%s][%s] [%s, %d]", obj->AccountID, obj->Name, kSource,
                    __LINE__);
        return;
    }
    if (!Occupied(obj, slot))
        return;
    PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
    if (s.Info == nullptr)
    {
        gLog.LogAdd("[PexiSystem][Error] CheckPexiItemCondition() pCPexiInfo is NULL [%s][%s] [%d]", obj->AccountID,
                    obj->Name, slot);
        return;
    }
    UpdateSentCondition(obj, slot, MapFreeCondition(obj, *s.Info));
}

void CPexiSystem::UpdateSentCondition(OBJECT_DATA* obj, int slot, int flag)
{
    if (flag < 0)
        return;
    obj->CompanionOptions[slot].Condition = static_cast<uint8_t>(flag);
    if (flag != obj->CompanionLastSent[slot])
    {
        obj->CompanionLastSent[slot] = static_cast<uint8_t>(flag);
        SendConditionState(obj->m_Index, slot, flag);
    }
}

void CPexiSystem::CheckPexiConditionLevel(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->pPexiInventory == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        if (!Occupied(obj, slot))
            continue;
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        if (s.Info == nullptr)
            return;
        if (s.Info->ConditionType != 2)
            continue;
        const int flag = MapFreeCondition(obj, *s.Info);
        if (flag != s.Condition)
        {
            s.Condition = static_cast<uint8_t>(flag);
            SendConditionState(obj->m_Index, slot, flag);
        }
    }
}

void CPexiSystem::SetDestinationMap(OBJECT_DATA* obj, int map)
{
    if (obj == nullptr || obj->pPexiInventory == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        if (!Occupied(obj, slot) || s.Info == nullptr || s.Info->ConditionType != 1)
            continue;
        const int flag = map == s.Info->ConditionValue1 ? 1 : 0;
        if (flag != s.Condition)
        {
            s.Condition = static_cast<uint8_t>(flag);
            SendConditionState(obj->m_Index, slot, flag);
        }
    }
}

void CPexiSystem::CheckPexiItemConditionProc(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->pPexiInventory == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        if (!Occupied(obj, slot))
            continue;
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        if (s.Info == nullptr)
        {
            gLog.LogAdd("[PexiSystem][Error] CheckPexiItemConditionProc() pCPexiInfo is NULL [%d]", slot);
            continue;
        }
        if (s.Info->ConditionType != 3 && s.Info->ConditionType != 4)
            continue;
        UpdateSentCondition(obj, slot, MapFreeCondition(obj, *s.Info));
    }
}

void CPexiSystem::CheckPexiConditionMinutes(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->PexiInventoryLoaded != 1 || obj->PexiConditionLoaded != 1)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        if (!Occupied(obj, slot) || s.Info == nullptr || s.Info->ConditionType != 7 || s.Condition != 0)
            continue;
        if (s.Progress / 60 < s.Info->ConditionValue1)
            ++s.Progress;
        if (s.Progress / 60 >= s.Info->ConditionValue1)
        {
            s.Condition = 1;
            SendConditionState(obj->m_Index, slot, 1);
        }
    }
}

void CPexiSystem::CountMonsterKill(OBJECT_DATA* obj, int monsterClass)
{
    if (obj == nullptr || obj->PexiInventoryLoaded != 1 || obj->PexiConditionLoaded != 1)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        if (!Occupied(obj, slot))
            continue;
        PEXI_OPTION_STATE& s = obj->CompanionOptions[slot];
        if (s.Info == nullptr)
            return;
        const int type = s.Info->ConditionType;
        if (s.Condition != 0 || (type != 5 && type != 6) || (type == 6 && monsterClass != s.Info->ConditionValue1))
            continue;
        const int goal = ConditionTarget(*s.Info);
        int gain = 1;
        if (const PARTY_DATA* party = obj->PartyNumber >= 0 ? gParty.Get(obj->PartyNumber) : nullptr)
        {
            gain = 0;
            for (int member : party->Number)
            {
                if (!gObjIndexInRange(member))
                    continue;
                const OBJECT_DATA& m = gObj[member];
                const bool present = m.Connected >= PLAYER_PLAYING || m.Live == 0;
                if (present && m.MapNumber == obj->MapNumber && gObjCalDistance(obj, &m) <= kPartyReach)
                    ++gain;
            }
        }
        s.Progress = std::min(s.Progress + gain, goal);
        if (s.Progress >= goal)
        {
            s.Condition = 1;
            SendConditionState(obj->m_Index, slot, 1);
        }
    }
}

void CGReqShowPexi(const uint8_t* packet, int length, int index)
{
    if (length < 6)
    {
        gLog.LogAdd("[PexiSystem] show request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pPexiInventory == nullptr)
        return;
    OBJECT_DATA& obj = gObj[index];
    uint16_t code = 0;
    std::memcpy(&code, packet + 4, sizeof(code));
    obj.ShownCompanion = 0xFFFF;
    for (int slot = 0; slot < kSlots; ++slot)
        if (Occupied(&obj, slot) && static_cast<uint16_t>(obj.pPexiInventory[slot].m_Code) == code)
            obj.ShownCompanion = code;
    const uint16_t shown = obj.ShownCompanion != 0xFFFF ? obj.ShownCompanion : static_cast<uint16_t>(obj.RidePetBuffCode);
    PexiMsg::GCShown msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kShown, sizeof(msg));
    msg.one = 1;
    msg.indexH = static_cast<uint8_t>(index >> 8);
    msg.indexL = static_cast<uint8_t>(index & 0xFF);
    msg.codeH = static_cast<uint8_t>(shown >> 8);
    msg.codeL = static_cast<uint8_t>(shown & 0xFF);
    ClientPacketSend(index, &msg, sizeof(msg));
    GCSendToViewportUsers(&obj, &msg, sizeof(msg));
}
