#include "world/wire/client/box_item_list.h"

#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/wire/item_encoding.h"
#include "world/wire/client/wire_bytes.h"

#include <iterator>
#include <vector>

void GCBoxItemListSend(int index, uint8_t kind, const CItem* items, int size)
{
    std::vector<uint8_t> frame = {0xC2, 0, 0, 0x31, kind, 0};
    int count = 0;
    for (int position = 0; position < size; ++position)
    {
        const CItem& item = items[position];
        if (!item.IsItem())
            continue;
        uint8_t entry[1 + CLIENT_ITEM_INFO_SIZE] = {static_cast<uint8_t>(position)};
        ItemInfoEncode(entry + 1, item);
        frame.insert(frame.end(), std::begin(entry), std::end(entry));
        ++count;
    }
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    frame[5] = static_cast<uint8_t>(count);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}
