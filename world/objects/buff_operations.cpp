#include "world/data/object_grid.h"
#include "world/data/rule_values.h"
#include "world/objects/buff_operations.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/items/item_add_option.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/objects/buff_effect.h"
#include "world/data/skills/buff_script_loader.h"

#include <algorithm>
#include <initializer_list>

namespace
{
constexpr int kEvasionBuff = 214;
constexpr int kPentagramSealBuff = 244;
constexpr int kCountdownBuff = 57;
constexpr int kPoisonBuff = 55; // acts every third second
constexpr int kSlowBuff = 56;
constexpr int kCloakBuff = 18; // ends when its holder attacks or casts

bool OneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

using rules::InRange;

bool InPlay(const OBJECT_DATA* obj)
{
    return obj != nullptr && obj->Connected >= PLAYER_PLAYING;
}

// A record of the object table (the operations refuse records outside it).
bool InTable(const OBJECT_DATA* obj)
{
    return obj != nullptr && gObjIndexInRange(obj->m_Index) && obj == &gObj[obj->m_Index];
}

bool IsPoolType(int effectType)
{
    return OneOf(effectType, {4, 5, 9, 10, 11, 12, 13, 24, 66, 67, 70, 71});
}

// Positions 0 to BuffCount, the count being an upper bound of the filled slots; never past the last slot.
int LastCountedPosition(const OBJECT_DATA& obj)
{
    return std::min<int>(obj.BuffCount, MAX_BUFF_SLOT - 1);
}

int FilledSlots(const OBJECT_DATA& obj)
{
    return static_cast<int>(
        std::count_if(std::begin(obj.Buffs), std::end(obj.Buffs), [](const BuffSlot& s) { return s.BuffIndex != 0; }));
}

void CountOneLess(OBJECT_DATA& obj)
{
    if (obj.BuffCount > 0)
        --obj.BuffCount;
}

void Recalculate(OBJECT_DATA& obj)
{
    gMomentFiguresDue.Raise(obj.m_Index);
}

// The slot-level refusals, said once for the operations that add.
bool Added(OBJECT_DATA& obj, int result, int buffIndex)
{
    if (result == CBuffEffectSlot::kSlotsFull)
        gLog.LogAdd("[BuffEffect][%s][%s] BuffIndex : %d not added: every buff slot is taken", obj.AccountID,
                    obj.Name, buffIndex);
    return result >= 0;
}

void ReplacedMessage(OBJECT_DATA& obj, int replaced, uint16_t group, uint16_t value)
{
    GCBuffEffectStateSend(&obj, replaced, BUFF_OP_REPLACED, group, 0, 0, value);
}

// A result above 0 names the replaced buff, which keeps the count; a new buff adds one.
void CountOrReport(OBJECT_DATA& obj, int result, uint16_t group, uint16_t noticeValue)
{
    if (result > 0)
        ReplacedMessage(obj, result, group, noticeValue);
    else
        ++obj.BuffCount;
}

bool LoggedOnRemoval(int buffIndex)
{
    return OneOf(buffIndex, {29, 30, 31, 119}) || InRange(buffIndex, 40, 49);
}

// Kept by the clear of a respawn.
bool KeptOnRespawn(int buffIndex)
{
    return InRange(buffIndex, 29, 31) || InRange(buffIndex, 40, 54) || InRange(buffIndex, 87, 90) ||
           InRange(buffIndex, 99, 102) || InRange(buffIndex, 107, 108) || InRange(buffIndex, 112, 128) ||
           InRange(buffIndex, 179, 184) || InRange(buffIndex, 190, 194) || InRange(buffIndex, 196, 208);
}

// Removes, by gObjRemoveBuffEffect, every buff the rule picks, looking at a position again after a removal.
template <class Pick> void RemoveEach(OBJECT_DATA& obj, Pick pick)
{
    for (int pos = 0; pos < MAX_BUFF_SLOT; ++pos)
    {
        const int buff = obj.Buffs[pos].BuffIndex;
        if (buff != 0 && pick(buff) && gObjRemoveBuffEffect(&obj, buff))
            --pos;
    }
}

void SendRemainingStates(OBJECT_DATA& obj);
} // namespace

bool IsCalcCharacterBuff(int buffIndex)
{
    return OneOf(buffIndex, {4, 5, 11, 71, 87, 88, 97, 113, 114, 121, 129, 139, 143, 148, 149, 179, 181, 217, 219, 220,
                             226, 246});
}

bool gObjCanReceiveBuff(OBJECT_DATA* obj, int buffIndex)
{
    if (obj == nullptr)
        return false;
    if (gObjHasBuffEffect(obj, kEvasionBuff) && OneOf(buffIndex, {56, 57, 61, 65, 72, 73, 86, 146, 147, 178, 241}))
    {
        gLog.LogAdd("[MSRenewal][Evasion][%s][%s][class : %d] Not  Apply This Debuff During Evasion Buff, BuffIndex: "
                    "[%d]",
                    obj->AccountID, obj->Name, obj->Class, buffIndex);
        return false;
    }
    if (obj->Type == OBJ_MONSTER &&
        OneOf(obj->Class, {275, 295, 459, 561, 673, 716, 717, 733, 734, 735, 746, 747, 748}))
    {
        if (OneOf(buffIndex, {56, 57, 61, 65, 72, 86, 146, 147, 178, 209, 210}))
            return false;
        if (OneOf(buffIndex, {55, 159, 160}) && obj->Life < (obj->MaxLife + obj->AddLife) * 0.65)
            return false;
    }
    return true;
}

bool gObjHasBuffEffect(OBJECT_DATA* obj, int buffIndex)
{
    if (obj == nullptr || buffIndex <= 0 || buffIndex > 255)
        return false;
    return std::any_of(std::begin(obj->Buffs), std::end(obj->Buffs),
                       [&](const BuffSlot& s) { return s.BuffIndex == buffIndex; });
}

bool gObjHasBuffWithValue(OBJECT_DATA* obj, int buffIndex, int threshold)
{
    int value1 = 0;
    int value2 = 0;
    return gObjGetBuffEffectValue(obj, buffIndex, &value1, &value2) && (value1 > threshold || value2 > 0);
}

bool gObjGetBuffEffectValue(OBJECT_DATA* obj, int buffIndex, int* value1, int* value2)
{
    if (!InPlay(obj) || buffIndex <= 0 || buffIndex > 255)
        return false;
    for (const BuffSlot& s : obj->Buffs)
    {
        if (s.BuffIndex != buffIndex)
            continue;
        if (value1 != nullptr)
            *value1 = s.Value1;
        if (value2 != nullptr)
            *value2 = s.Value2;
        return true;
    }
    return false;
}

int gObjGetTotalBuffEffectValue(OBJECT_DATA* obj, int effectType)
{
    if (!InPlay(obj))
        return 0;
    int total = 0;
    for (const BuffSlot& s : obj->Buffs)
    {
        if (s.BuffIndex == 0)
            continue;
        if (s.EffectType1 == effectType)
            total += s.Value1;
        if (s.EffectType2 == effectType)
            total += s.Value2;
    }
    return total;
}

int gObjGetActiveBuffList(OBJECT_DATA* obj, uint8_t* list)
{
    if (!InPlay(obj))
        return -1;
    int count = 0;
    for (int pos = 0; pos < MAX_BUFF_SLOT && count < obj->BuffCount; ++pos)
    {
        if (obj->Buffs[pos].BuffIndex != 0)
            list[count++] = obj->Buffs[pos].BuffIndex;
    }
    return count;
}

bool gObjAddBuffEffect(OBJECT_DATA* obj, int buffIndex, int effectType1, int value1, int effectType2, int value2,
                       int duration, int replacedNoticeValue, int casterIndex)
{
    if (!InTable(obj))
        return false;
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(buffIndex);
    if (row == nullptr || !gObjCanReceiveBuff(obj, buffIndex))
        return false;
    const int result = gBuffEffectSlot.AddSlot(obj, buffIndex, effectType1, effectType2, value1, value2, duration);
    if (!Added(*obj, result, buffIndex))
        return false;
    CountOrReport(*obj, result, row->EffectType, static_cast<uint16_t>(replacedNoticeValue));
    if (buffIndex == 136 || buffIndex == 140 || IsCalcCharacterBuff(buffIndex) ||
        (result > 0 && IsCalcCharacterBuff(result)))
        Recalculate(*obj);
    GCBuffEffectStateSend(obj, buffIndex, BUFF_OP_ADDED, row->EffectType, static_cast<uint16_t>(effectType1),
                          duration, static_cast<uint16_t>(value1));
    if (gObjIndexInRange(casterIndex) &&
        OneOf(buffIndex, {55, 56, 57, 61, 65, 86, 146, 147, 157, 158, 159, 160, 178, 184, 209, 210, 239, 240, 241}))
        GCDebuffEffectSend(&gObj[casterIndex], obj->m_Index, buffIndex);
    return true;
}

bool gObjAddBuffEffectFromItem(OBJECT_DATA* obj, int buffIndex)
{
    if (!InTable(obj))
        return false;
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(buffIndex);
    if (row == nullptr)
        return false;
    if (obj->PentagramOptionCount > 0 && gObjHasBuffEffect(obj, kPentagramSealBuff) && row->Type == 1 &&
        !OneOf(buffIndex, {62, 63, 64, 83, 84, 85, 106, 107, 108, 120, 187}))
        return false;
    const ItemAddOptionEntry* entry = gItemAddOption.GetAddOption(row->ItemType * 512 + row->ItemIndex);
    if (entry == nullptr)
        return false;
    const int result =
        gBuffEffectSlot.AddSlot(obj, buffIndex, entry->Option1, entry->Option2, entry->Value1, entry->Value2, entry->Time);
    if (!Added(*obj, result, buffIndex))
        return false;
    const auto section = static_cast<uint16_t>(entry->SectionID);
    CountOrReport(*obj, result, section, 0);
    if (buffIndex == 136 || buffIndex == 140 || (result > 0 && IsCalcCharacterBuff(result)))
        Recalculate(*obj);
    GCBuffEffectStateSend(obj, buffIndex, BUFF_OP_ADDED, section, static_cast<uint16_t>(entry->Option1), entry->Time, 0);
    return true;
}

bool gObjAddPeriodBuffEffect(OBJECT_DATA* obj, const PeriodBuffInfo* record, int seconds)
{
    if (!InTable(obj) || record == nullptr)
        return false;
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(record->BuffIndex);
    if (row == nullptr)
        return false;
    const int result = gBuffEffectSlot.AddSlot(obj, record->BuffIndex, record->EffectType1, record->EffectType2,
                                               record->EffectValue1, record->EffectValue2, seconds);
    if (!Added(*obj, result, record->BuffIndex))
        return false;
    CountOrReport(*obj, result, row->EffectType, 0);
    Recalculate(*obj);
    GCBuffEffectStateSend(obj, record->BuffIndex, BUFF_OP_ADDED, row->EffectType, record->EffectType1, seconds,
                          record->EffectValue1);
    return true;
}

bool gObjAddPeriodItemBuffEffect(OBJECT_DATA* obj, int itemCode, int seconds)
{
    if (!InTable(obj) || seconds <= 0)
        return false;
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffDataFromItemCode(itemCode);
    if (row == nullptr)
        return false;
    const ItemAddOptionEntry* entry = gItemAddOption.GetAddOption(itemCode);
    if (entry == nullptr)
        return false;
    const int result =
        gBuffEffectSlot.AddSlot(obj, row->Index, entry->Option1, entry->Option2, entry->Value1, entry->Value2, seconds);
    if (!Added(*obj, result, row->Index))
        return false;
    const auto section = static_cast<uint16_t>(entry->SectionID);
    if (result > 0)
    {
        ReplacedMessage(*obj, result, section, 0);
    }
    else
    {
        ++obj->BuffCount;
        Recalculate(*obj);
    }
    GCBuffEffectStateSend(obj, row->Index, BUFF_OP_ADDED, section, static_cast<uint16_t>(entry->Option1), seconds,
                          static_cast<uint16_t>(entry->Value1));
    return true;
}

int gObjAddBuffToUsersAround(OBJECT_DATA* centre, int& counter, int buffIndex, int effectType1, int value1,
                             int effectType2, int value2, int duration)
{
    if (centre == nullptr || gObj == nullptr)
        return 1;
    gObjGrid.ForEachNearInOrder(centre->MapNumber, centre->X, centre->Y, 10, 0, ObjectTableCount(), [&](int i) {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected != PLAYER_PLAYING || o.Type != OBJ_USER || o.MapNumber != centre->MapNumber)
            return;
        if (gObjCalDistance(centre, &o) >= 10)
            return;
        gObjAddBuffEffect(&o, buffIndex, effectType1, value1, effectType2, value2, duration, 0, -1);
        ++counter;
    });
    return 1;
}

bool gObjRemoveBuffEffect(OBJECT_DATA* obj, int buffIndex)
{
    if (!InTable(obj))
        return false;
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(buffIndex);
    if (row == nullptr)
        return false;
    if (LoggedOnRemoval(buffIndex))
        gLog.LogAdd("[SUCCESS][gObjRemoveBuffEffect][%s][%s] BuffIndex : %d", obj->AccountID, obj->Name, buffIndex);
    if (gBuffEffectSlot.RemoveSlot(obj, buffIndex) == 0)
        return false;
    if (buffIndex == kSlowBuff)
    {
        obj->MoveDelayTime = 0;
        obj->MoveDelayFlag = 0;
    }
    CountOneLess(*obj);
    GCBuffEffectStateSend(obj, buffIndex, BUFF_OP_REMOVED, 0, row->EffectType, 0, 0);
    if (OneOf(buffIndex, {130, 142, 155, 174, 175, 176, 177, 178}))
        Recalculate(*obj);
    return true;
}

void gObjRemoveAttackBreakBuff(int index)
{
    if (gObjIndexInRange(index) && gObjHasBuffEffect(&gObj[index], kCloakBuff))
        gObjRemoveBuffEffect(&gObj[index], kCloakBuff);
}

bool gObjRemoveBuffsByClearType(OBJECT_DATA* obj, int clearType)
{
    if (!InTable(obj))
        return false;
    switch (clearType)
    {
    case 2:
        RemoveEach(*obj, [](int) { return true; });
        obj->BuffCount = 0;
        break;
    case 5:
        RemoveEach(*obj, [](int b) { return OneOf(b, {29, 30, 31, 104}); });
        break;
    case 6:
        RemoveEach(*obj, [](int b) { return !KeptOnRespawn(b); });
        break;
    case 7:
        RemoveEach(*obj, [](int b) { return InRange(b, 14, 17); });
        break;
    default:
        gBuffEffectSlot.ClearSlotsByClearType(obj, clearType);
        break;
    }
    // A count past the slots can only come from clears without counting: it becomes the real number again.
    if (obj->BuffCount > MAX_BUFF_SLOT)
        obj->BuffCount = static_cast<uint8_t>(FilledSlots(*obj));
    SendRemainingStates(*obj);
    return true;
}

void gObjRemoveOldestTypeOneBuff(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    int oldest = 0;
    uint64_t oldestTick = 0;
    for (int pos = 0; pos <= LastCountedPosition(*obj); ++pos)
    {
        const BuffSlot& s = obj->Buffs[pos];
        if (s.BuffIndex == 0)
            continue;
        const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(s.BuffIndex);
        if (row == nullptr || row->Type != 1)
            continue;
        if (oldest == 0 || s.StartTick < oldestTick)
        {
            oldest = s.BuffIndex;
            oldestTick = s.StartTick;
        }
    }
    if (oldest != 0)
        gObjRemoveBuffEffect(obj, oldest);
}

bool gObjCountDownBuff57(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return false;
    for (int pos = 0; pos <= LastCountedPosition(*obj); ++pos)
    {
        BuffSlot& s = obj->Buffs[pos];
        if (s.BuffIndex != kCountdownBuff)
            continue;
        --s.Duration;
        if (s.Duration < 0)
            gObjRemoveBuffEffect(obj, kCountdownBuff);
        return true;
    }
    return false;
}

void gObjCheckBuffEffectList(OBJECT_DATA* obj)
{
    if (obj == nullptr || !((obj->Type == OBJ_USER && obj->Connected >= PLAYER_PLAYING) || obj->Type == OBJ_MONSTER))
        return;
    for (int pos = 0; pos < MAX_BUFF_SLOT; ++pos)
    {
        BuffSlot& s = obj->Buffs[pos];
        const int buff = s.BuffIndex;
        if (buff == 0 || s.Duration == BUFF_DURATION_ENDLESS)
            continue;
        if (buff != kPoisonBuff || s.Duration % 3 == 0)
        {
            const BuffSlot ticking = s;
            gBuffEffect.ApplyTickEffect(obj, ticking.EffectType1, ticking.Value1);
            gBuffEffect.ApplyTickEffect(obj, ticking.EffectType2, ticking.Value2);
            // The damage may have ended the object and its buffs.
            if (s.BuffIndex != buff)
                continue;
        }
        --s.Duration;
        if (s.Duration > 0)
            continue;
        if (OneOf(buff, {130, 136, 140, 142, 155}) || IsCalcCharacterBuff(buff))
        {
            gObjRemoveBuffEffect(obj, buff);
            Recalculate(*obj);
            continue;
        }
        if (LoggedOnRemoval(buff))
            gLog.LogAdd("[SUCCESS][gObjCheckBuffEffectList][%s][%s] BuffIndex : %d", obj->AccountID, obj->Name, buff);
        gObjRemoveBuffEffect(obj, buff);
    }
}

void gObjApplyBuffTickEffects(OBJECT_DATA* obj)
{
    if (obj == nullptr || !((obj->Type == OBJ_USER && obj->Connected >= PLAYER_PLAYING) || obj->Type == OBJ_MONSTER))
        return;
    for (const BuffSlot& s : obj->Buffs)
    {
        if (s.BuffIndex == 0)
            continue;
        const BuffSlot ticking = s;
        if (ticking.EffectType1 == 90)
            gBuffEffect.ApplyTickEffect(obj, 90, ticking.Value1);
        if (ticking.EffectType2 == 90)
            gBuffEffect.ApplyTickEffect(obj, 90, ticking.Value2);
    }
}

namespace
{
template <class Act> void ForEachEffect(OBJECT_DATA* obj, bool pool, Act act)
{
    if (obj == nullptr)
        return;
    for (const BuffSlot& s : obj->Buffs)
    {
        if (s.BuffIndex == 0)
            continue;
        const BuffSlot held = s;
        if (IsPoolType(held.EffectType1) == pool)
            act(held.EffectType1, held.Value1);
        if (IsPoolType(held.EffectType2) == pool)
            act(held.EffectType2, held.Value2);
    }
}

void SendRemainingStates(OBJECT_DATA& obj)
{
    if (obj.Type != OBJ_USER || obj.BuffCount == 0)
        return;
    for (const BuffSlot& s : obj.Buffs)
        if (s.BuffIndex != 0)
            GCBuffStateSend(&obj, 1, s.BuffIndex);
}
} // namespace

void gObjRevertBuffPoolEffects(OBJECT_DATA* obj)
{
    ForEachEffect(obj, true, [&](int type, int value) { gBuffEffect.RevertEffect(obj, type, value); });
}

void gObjReapplyBuffPoolEffects(OBJECT_DATA* obj)
{
    ForEachEffect(obj, true, [&](int type, int value) { gBuffEffect.ApplyEffect(obj, type, value); });
}

void gObjApplyBuffFigureEffects(OBJECT_DATA* obj)
{
    ForEachEffect(obj, false, [&](int type, int value) { gBuffEffect.ApplyEffect(obj, type, value); });
}
