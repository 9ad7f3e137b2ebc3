#include "world/economy/pexi_inventory_list.h"

#include "world/combat/calc_character.h"
#include "world/wire/client/pexi_messages.h"
#include "world/economy/pexi_system.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/wire/item_encoding.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/companion_inventory_senders.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kEntry = 13;
constexpr int kHeadSize = 6;
} // namespace

void GCPexiInventoryListSend(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].pPexiInventory == nullptr)
        return;
    OBJECT_DATA& obj = gObj[index];
    std::vector<uint8_t> frame(kHeadSize);
    uint8_t count = 0;
    for (int position = 0; position < PEXI_INVENTORY_SIZE; ++position)
    {
        const CItem& item = obj.pPexiInventory[position];
        if (!item.IsItem())
            continue;
        uint8_t entry[kEntry];
        entry[0] = static_cast<uint8_t>(position);
        ItemInfoEncode(entry + 1, item);
        frame.insert(frame.end(), entry, entry + kEntry);
        ++count;
    }
    const auto size = static_cast<uint16_t>(frame.size());
    frame[0] = 0xC4;
    frame[1] = static_cast<uint8_t>(size >> 8);
    frame[2] = static_cast<uint8_t>(size & 0xFF);
    frame[3] = PexiMsg::kHead;
    frame[4] = PexiMsg::kList;
    frame[5] = count;
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
    for (int slot = 0; slot < 2; ++slot)
    {
        const CItem& item = obj.pPexiInventory[slot];
        if (!item.IsItem())
            continue;
        if (obj.Type == OBJ_USER)
        {
            obj.CompanionCodes[slot] = item.m_Code;
            obj.CompanionLevels[slot] = static_cast<uint8_t>(item.m_Level);
            obj.CompanionLastSent[slot] = 0xFF;
            g_PexiSystem.SetUserPexiEffect(&obj, item.m_Code, item.m_Level, slot);
            g_PexiSystem.CheckPexiCondition(&obj, slot);
            GCPexiEquipmentChangeSend(index, slot);
            gObjCalCharacter.Recalculate(index);
        }
        GCPexiEquipmentChangeSend(index, slot);
    }
}
