#include "world/objects/buff_effect.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"

#include "platform/ticks.h"
#include "world/data/object_data.h"

CBuffEffectSlot gBuffEffectSlot;

namespace
{
bool InPlay(const OBJECT_DATA* obj)
{
    return obj != nullptr && obj->Connected >= PLAYER_PLAYING;
}
} // namespace

int CBuffEffectSlot::AddSlot(OBJECT_DATA* obj, int buffIndex, int effectType1, int effectType2, int value1, int value2,
                             int duration)
{
    if (!InPlay(obj))
        return kRefused;
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(buffIndex);
    if (row == nullptr)
        return kRefused;

    int replaced = 0;
    for (int pos = 0; pos < MAX_BUFF_SLOT; ++pos)
    {
        const BuffSlot& slot = obj->Buffs[pos];
        if (slot.BuffIndex == 0)
            continue;
        const BuffEffectInfo* held = gBuffScriptLoader.GetBuffData(slot.BuffIndex);
        if (held == nullptr)
            continue;
        if (held->EffectType == row->EffectType)
        {
            replaced = slot.BuffIndex;
            RemoveSlot(obj, replaced);
        }
        if (pos > obj->BuffCount)
            break;
    }

    for (BuffSlot& slot : obj->Buffs)
    {
        if (slot.BuffIndex != 0)
            continue;
        slot.BuffIndex = row->Index;
        slot.Group = row->EffectType;
        slot.EffectType1 = static_cast<uint8_t>(effectType1);
        slot.EffectType2 = static_cast<uint8_t>(effectType2);
        slot.Value1 = value1;
        slot.Value2 = value2;
        slot.Duration = duration;
        slot.StartTick = GetTickCount64();
        gBuffEffect.ApplyEffect(obj, slot.EffectType1, value1);
        gBuffEffect.ApplyEffect(obj, slot.EffectType2, value2);
        return replaced;
    }
    return replaced > 0 ? replaced : kSlotsFull;
}

int CBuffEffectSlot::RemoveSlot(OBJECT_DATA* obj, int buffIndex)
{
    if (!InPlay(obj) || buffIndex == 0)
        return 0;
    int at = 0;
    while (at < MAX_BUFF_SLOT && obj->Buffs[at].BuffIndex != static_cast<uint8_t>(buffIndex))
        ++at;
    if (at == MAX_BUFF_SLOT)
        return 0;
    const BuffSlot held = obj->Buffs[at];
    obj->Buffs[at] = BuffSlot{};
    // The later buffs move down one position, so the filled slots stay packed.
    for (int pos = at + 1; pos < MAX_BUFF_SLOT; ++pos)
    {
        if (obj->Buffs[pos].BuffIndex == 0)
            continue;
        obj->Buffs[pos - 1] = obj->Buffs[pos];
        obj->Buffs[pos] = BuffSlot{};
    }
    // Reverted with the slots already consistent: an effect that kills the object may clear buffs itself.
    gBuffEffect.RevertEffect(obj, held.EffectType1, held.Value1);
    gBuffEffect.RevertEffect(obj, held.EffectType2, held.Value2);
    return 1;
}

int CBuffEffectSlot::ClearSlotsByClearType(OBJECT_DATA* obj, int clearType)
{
    if (!InPlay(obj))
        return 0;
    int removed = 0;
    for (int pos = 0; pos < MAX_BUFF_SLOT; ++pos)
    {
        const int buff = obj->Buffs[pos].BuffIndex;
        if (buff == 0)
            continue;
        const BuffEffectInfo* row = gBuffScriptLoader.GetBuffData(buff);
        if (row == nullptr || (clearType != 1 && row->ClearType != clearType))
            continue;
        if (RemoveSlot(obj, buff) == 1)
        {
            ++removed;
            --pos; // the next buff moved into this position
        }
    }
    return removed;
}
