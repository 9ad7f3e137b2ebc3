#include "world/wire/client/event_inventory_senders.h"

#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"
#include "world/wire/item_encoding.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr uint8_t kHead = 0x4D;
} // namespace

void GCEventInventoryListSend(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].pEventInventory == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    std::vector<uint8_t> frame = {0xC4, 0, 0, kHead, 0x02, 0};
    for (int position = 0; position < EVENT_INVENTORY_SIZE; ++position)
    {
        if (!o.pEventInventory[position].IsItem())
            continue;
        frame.push_back(static_cast<uint8_t>(position));
        uint8_t info[CLIENT_ITEM_INFO_SIZE];
        ItemInfoEncode(info, o.pEventInventory[position]);
        frame.insert(frame.end(), info, info + CLIENT_ITEM_INFO_SIZE);
        ++frame[5];
    }
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void GCEventInventoryItemDeleteSend(int index, int position, int flag)
{
    const uint8_t frame[6] = {0xC1, 0x06, kHead, 0x03, static_cast<uint8_t>(position), static_cast<uint8_t>(flag)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCEventInventoryItemCountSend(int index, int slot, int count)
{
    GCEventInventoryItemDeleteSend(index, slot, count);
}

void GCEventInventoryItemOneSend(int index, int position)
{
    if (!gObjIsUserIndex(index) || gObj[index].pEventInventory == nullptr || position < 0 ||
        position >= EVENT_INVENTORY_SIZE || !gObj[index].pEventInventory[position].IsItem())
        return;
    uint8_t frame[0x11] = {0xC1, 0x11, kHead, 0x05, static_cast<uint8_t>(position)};
    ItemInfoEncode(frame + 5, gObj[index].pEventInventory[position]);
    ClientPacketSend(index, frame, sizeof(frame));
}
