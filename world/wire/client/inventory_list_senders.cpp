#include "world/wire/client/inventory_list_senders.h"

#include "common/packet_cursor.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"
#include "world/wire/item_encoding.h"

#include <cstdint>

void GCInventoryListSend(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr)
        return;
    const OBJECT_DATA& obj = gObj[index];
    PacketWriter list = PacketWriter::Frame(0xC4, 0xF3, 0x10);
    list.Put<uint8_t>(0);
    uint8_t count = 0;
    for (int position = 0; position < INVENTORY_SIZE; ++position)
    {
        const CItem& item = obj.pInventory[position];
        if (!item.IsItem() || item.m_Listed == 0)
            continue;
        uint8_t encoded[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(encoded, item);
        list.Put<uint8_t>(static_cast<uint8_t>(position));
        list.PutBytes(encoded, sizeof(encoded));
        ++count;
    }
    list.PutAt<uint8_t>(5, count);
    list.Finish();
    ClientPacketSend(index, list.Data(), static_cast<int>(list.Size()));
}
