// The answer to an item move and the equipment change its viewers see.
#include "world/wire/client/character_messages.h"

#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"
#include "world/wire/client/glow_grade.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/item_encoding.h"

#include <cstdint>
#include <cstring>

void GCItemMoveResultSend(int index, uint8_t result, uint8_t position, const uint8_t* item)
{
    uint8_t frame[17] = {0xC3, 17, 0x24, result, position};
    if (item != nullptr)
        std::memcpy(frame + 5, item, CLIENT_ITEM_INFO_SIZE);
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCEquipmentChangeSend(int index, int position)
{
    if (!gObjIndexInRange(index) || position < 0 || position >= INVENTORY_SIZE || gObj[index].pInventory == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[18] = {0xC1, 18, 0x25};
    PutBE16(frame + 3, index);
    ItemInfoEncode(frame + 5, o.pInventory[position]);
    frame[6] = static_cast<uint8_t>(position * 16 + ItemLevelToGlowGrade(index, position));
    frame[17] = static_cast<uint8_t>(o.ElementNumber);
    GCSendToViewportUsers(&o, frame, sizeof(frame));
}
