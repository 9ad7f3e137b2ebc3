// The companion inventory's one-slot, equipment and action-result messages.
#include "world/wire/client/companion_inventory_senders.h"

#include "world/data/moments.h"
#include "world/wire/client/pexi_messages.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/wire/item_encoding.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/viewport_senders.h"

namespace
{
const CItem* SlotItem(int index, int position)
{
    if (!gObjIsUserIndex(index) || gObj[index].pPexiInventory == nullptr || position < 0 ||
        position >= PEXI_INVENTORY_SIZE || !gObj[index].pPexiInventory[position].IsItem())
        return nullptr;
    return &gObj[index].pPexiInventory[position];
}
} // namespace

void GCPexiInventoryItemOneSend(int index, int position)
{
    const CItem* item = SlotItem(index, position);
    if (item == nullptr)
        return;
    PexiMsg::GCItemOne msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kItemOne, sizeof(msg));
    msg.position = static_cast<uint8_t>(position);
    ItemInfoEncode(msg.item, *item);
    ClientPacketSend(index, &msg, sizeof(msg));
    gMomentPexiSlotSent.Raise(index, position, item->m_Code);
}

void GCPexiEquipmentChangeSend(int index, int flag)
{
    const CItem* item = flag == 0 || flag == 1 ? SlotItem(index, flag) : nullptr;
    PexiMsg::GCEquipment msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kEquipment, sizeof(msg));
    msg.indexH = static_cast<uint8_t>(index >> 8);
    msg.indexL = static_cast<uint8_t>(index & 0xFF);
    if (item != nullptr)
    {
        ItemInfoEncode(msg.item, *item);
        msg.item[1] = static_cast<uint8_t>((item->m_Level & 0x0F) | (flag << 4));
    }
    else
        std::fill(std::begin(msg.item), std::end(msg.item), 0xFF);
    if (gObjIsUserIndex(index))
        GCSendToViewportUsers(&gObj[index], &msg, sizeof(msg));
}

void GCPexiUseResultSend(int index, int slot)
{
    PexiMsg::GCSlotByte msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kUseResult, sizeof(msg));
    msg.slot = static_cast<uint8_t>(slot);
    msg.value = 1;
    ClientPacketSend(index, &msg, sizeof(msg));
}
