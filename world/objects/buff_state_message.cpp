#include "world/objects/buff_operations.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/wire/item_encoding.h"
#include "world/data/object_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/status_senders.h"

#include <cstring>

namespace
{
#pragma pack(push, 1)
// The buff state of a user, C1 20 2D; numbers little-endian.
struct PMSG_BUFF_EFFECT_STATE
{
    PBMSG_HEAD h;
    uint8_t Unused3;
    uint16_t GroupWord;
    uint16_t EffectWord;
    uint8_t Operation; // 0 added, 1 removed, 2 replaced by a buff of its group
    uint8_t Unused9[3];
    int32_t Time; // seconds
    uint8_t BuffIndex;
    uint8_t PetItem[12]; // the pet's item of buffs 205-208 and 232
    uint8_t Zero;
    uint16_t ValueWord;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_BUFF_EFFECT_STATE) == 32);

// The inventory position whose item the message carries, -1 none.
int PetItemPosition(const OBJECT_DATA& obj, int buffIndex)
{
    if (buffIndex >= 205 && buffIndex <= 208)
    {
        gLog.LogAdd("[CRenewal][%s][%s][RidePet_UseBuff] BuffIndex:[%d] Pos:[%d]", obj.AccountID, obj.Name, buffIndex,
                    obj.RidePetSlot);
        return obj.RidePetSlot;
    }
    if (buffIndex == 232)
    {
        gLog.LogAdd("[DarkSpirit][%s][%s][InvenPet_UseBuff] BuffIndex:[%d] Pos:[%d]", obj.AccountID, obj.Name,
                    buffIndex, obj.DarkSpiritSlot);
        return obj.DarkSpiritSlot;
    }
    return -1;
}
} // namespace

void GCBuffEffectStateSend(OBJECT_DATA* obj, int buffIndex, uint8_t operation, uint16_t groupWord,
                           uint16_t effectWord, int32_t time, uint16_t valueWord)
{
    if (obj == nullptr)
        return;
    if (obj->Type == OBJ_USER)
    {
        PMSG_BUFF_EFFECT_STATE frame{};
        frame.h.set(0x2D, sizeof(frame));
        frame.GroupWord = groupWord;
        frame.EffectWord = effectWord;
        frame.Operation = operation;
        frame.Time = time;
        frame.BuffIndex = static_cast<uint8_t>(buffIndex);
        const int position = PetItemPosition(*obj, buffIndex);
        if (position >= 0 && position < INVENTORY_SIZE && obj->pInventory != nullptr)
            ItemInfoEncode(frame.PetItem, obj->pInventory[position]);
        frame.ValueWord = valueWord;
        ClientPacketSend(obj->m_Index, &frame, sizeof(frame));
    }
    GCBuffStateSend(obj, operation == BUFF_OP_ADDED ? 1 : 0, static_cast<uint8_t>(buffIndex));
    // The figures message goes to users only.
    if (obj->Type == OBJ_USER)
        GCCharacterInfoRefreshSend(obj);
    GCPartyMemberBuffListSend(obj);
}
