#include "world/wire/client/life_mana_senders.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/data/object_table.h"
#include "world/wire/client/wire_bytes.h"

namespace
{
// Sends only to users; an index outside the table is logged with the sender's name.
bool ToUser(int index, const char* sender, int line)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("%s() return %s %d", sender, "protocol.cpp", line);
        return false;
    }
    return gObj[index].Type == OBJ_USER;
}
} // namespace

void GCReFillSend(int index, int life, uint8_t code, uint8_t flag, int shield)
{
    if (!ToUser(index, "GCReFillSend", __LINE__))
        return;
    uint8_t frame[20] = {0xC1, 0x14, 0x26, code};
    PutBE16(frame + 4, life & 0xFFFF);
    frame[6] = flag;
    PutBE16(frame + 7, shield & 0xFFFF);
    PutLE32(frame + 12, static_cast<uint32_t>(life));
    PutLE32(frame + 16, static_cast<uint32_t>(shield));
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCManaSend(int index, int mana, uint8_t code, uint8_t /*flag*/, int bp)
{
    if (!ToUser(index, "GCManaSend", __LINE__))
        return;
    uint8_t frame[12] = {0xC1, 0x0C, 0x27, code};
    PutBE16(frame + 4, mana & 0xFFFF);
    PutBE16(frame + 6, bp & 0xFFFF);
    PutLE32(frame + 8, static_cast<uint32_t>(mana));
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCInventoryItemDeleteSend(int index, uint8_t position, uint8_t flag)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0x28, position, flag};
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCItemDurabilityChangeSend(int index, uint8_t position, uint8_t durability, uint8_t flag)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0x2A, position, durability, flag};
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCItemDurabilitySend(int index, uint8_t position, uint8_t durability)
{
    GCItemDurabilityChangeSend(index, position, durability, 0);
}

void GCFireCrackerSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 59, static_cast<uint8_t>(lpObj->X),
                              static_cast<uint8_t>(lpObj->Y)};
    if (lpObj->WatcherList != nullptr)
        for (int i = 0; i < MAX_VIEWPORT; ++i)
        {
            const VIEWPORT_ENTRY& entry = lpObj->WatcherList[i];
            if (entry.state != 0 && entry.type == OBJ_USER)
                ClientPacketSend(entry.index, frame, sizeof(frame));
        }
    ClientPacketSend(lpObj->m_Index, frame, sizeof(frame));
}
