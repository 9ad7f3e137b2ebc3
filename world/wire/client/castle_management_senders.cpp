#include "world/wire/client/castle_management_senders.h"

#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <cstring>
#include <initializer_list>

namespace
{
bool Playing(int index)
{
    return gObjIsConnected(index) && gObj[index].Type == OBJ_USER;
}

void PutBig64(uint8_t* out, int64_t value)
{
    const uint64_t v = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
}

void PutBig32(uint8_t* out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// B2 05-07: result at 4, then little-endian values from 8.
void SendNpcResult(int index, uint8_t sub, int size, int32_t result, std::initializer_list<int32_t> values)
{
    if (!Playing(index))
        return;
    uint8_t frame[0x18] = {0xC1, static_cast<uint8_t>(size), 0xB2, sub, static_cast<uint8_t>(result)};
    int offset = 8;
    for (const int32_t v : values)
    {
        std::memcpy(frame + offset, &v, 4);
        offset += 4;
    }
    ClientPacketSend(index, frame, size);
}
}

void GCCastleNpcBuyResultSend(int index, int32_t result, int32_t number, int32_t npcIndex)
{
    SendNpcResult(index, 0x05, 0x10, result, {number, npcIndex});
}

void GCCastleNpcRepairResultSend(int index, int32_t result, int32_t number, int32_t npcIndex, int32_t life,
                                 int32_t maxLife)
{
    SendNpcResult(index, 0x06, 0x18, result, {number, npcIndex, life, maxLife});
}

void GCCastleNpcUpgradeResultSend(int index, int32_t result, int32_t number, int32_t npcIndex, int32_t type,
                                  int32_t value)
{
    SendNpcResult(index, 0x07, 0x18, result, {number, npcIndex, type, value});
}

void GCCastleTaxMoneyInfoSend(int index, uint8_t result, uint8_t chaosRate, uint8_t storeRate, int64_t treasury)
{
    if (!Playing(index))
        return;
    uint8_t frame[0x0F] = {0xC1, 0x0F, 0xB2, 0x08, result, chaosRate, storeRate};
    PutBig64(frame + 7, treasury);
    ClientPacketSend(index, frame, sizeof frame);
}

void GCCastleTaxRateChangeResultSend(int index, int32_t result, int32_t type, int32_t rate)
{
    if (!Playing(index))
        return;
    uint8_t frame[0x0A] = {0xC1, 0x0A, 0xB2, 0x09, static_cast<uint8_t>(result), static_cast<uint8_t>(type)};
    PutBig32(frame + 6, rate);
    ClientPacketSend(index, frame, sizeof frame);
}

void GCCastleMoneyDrawOutResultSend(int index, int32_t result, int64_t treasury)
{
    if (!Playing(index))
        return;
    uint8_t frame[0x0D] = {0xC1, 0x0D, 0xB2, 0x10, static_cast<uint8_t>(result)};
    PutBig64(frame + 5, treasury);
    ClientPacketSend(index, frame, sizeof frame);
}
