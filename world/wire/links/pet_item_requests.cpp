#include "world/wire/links/pet_item_requests.h"

#include "common/log.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int kDarkHorse = 13 * 512 + 4;
constexpr int kRaven = 13 * 512 + 5;
constexpr int kInventoryPositions = 237;
constexpr int kWarehousePositions = 240;
constexpr int kServersPerGroup = 20;

bool IsLevellingPet(const CItem& item)
{
    return item.m_Code == kDarkHorse || item.m_Code == kRaven;
}

uint16_t Battlefield()
{
    return gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 1 : 0;
}

uint16_t OwnGroup()
{
    return static_cast<uint16_t>(gConfigread.ServerCode / kServersPerGroup);
}

// C2 frames: the size high byte first in bytes 1-2.
void PutC2Head(std::vector<uint8_t>& frame, uint8_t head)
{
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = head;
}
} // namespace

CItem* PetItemBox(OBJECT_DATA& o, int mode, int& positions)
{
    positions = mode == 0 ? kInventoryPositions : kWarehousePositions;
    return mode == 0 ? o.pInventory : mode == 1 ? o.pWarehouse : nullptr;
}

void GDGetPetItemInfo(int index, int mode)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    int positions = 0;
    CItem* box = PetItemBox(o, mode, positions);
    if (box == nullptr)
        return;
    std::vector<uint8_t> frame(24, 0);
    int count = 0;
    for (int pos = 0; pos < positions; ++pos)
    {
        if (!box[pos].IsItem() || !IsLevellingPet(box[pos]))
            continue;
        uint8_t entry[16] = {static_cast<uint8_t>(pos)};
        std::memcpy(entry + 8, &box[pos].m_Serial, sizeof(uint64_t));
        frame.insert(frame.end(), entry, entry + sizeof(entry));
        ++count;
    }
    if (count == 0)
        return;
    std::memcpy(frame.data() + 4, o.AccountID, strnlen(o.AccountID, 10));
    const auto user = static_cast<uint16_t>(index);
    std::memcpy(frame.data() + 16, &user, sizeof(user));
    frame[18] = static_cast<uint8_t>(mode);
    frame[19] = static_cast<uint8_t>(count);
    const uint16_t battlefield = Battlefield();
    const uint16_t group = OwnGroup();
    std::memcpy(frame.data() + 20, &battlefield, sizeof(battlefield));
    std::memcpy(frame.data() + 22, &group, sizeof(group));
    PutC2Head(frame, 0x56);
    wsKestrinLink.SendPacket(frame.data(), static_cast<int>(frame.size()));
}

void GDSetPetItemInfo(int index, int mode)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    int positions = 0;
    CItem* box = PetItemBox(o, mode, positions);
    if (box == nullptr)
        return;
    std::vector<uint8_t> frame(10, 0);
    int count = 0;
    for (int pos = 0; pos < positions; ++pos)
    {
        const CItem& item = box[pos];
        if (!item.IsItem() || !IsLevellingPet(item) || item.m_PetFlag == 0)
            continue;
        gLog.LogAdd(mode == 0 ? "[%s][%s][PI][%d,%s]serial:[%llu] Level:%d Exp:%lld"
                              : "[%s][%s][PW][%d,%s]serial:[%llu] Level:%d Exp:%lld",
                    o.AccountID, o.Name, pos, ItemAttribute[item.m_Code].Name,
                    static_cast<unsigned long long>(item.m_Serial), item.m_PetLevel,
                    static_cast<long long>(item.m_PetExp));
        uint8_t entry[24] = {};
        std::memcpy(entry, &item.m_Serial, sizeof(uint64_t));
        entry[8] = static_cast<uint8_t>(item.m_PetLevel);
        std::memcpy(entry + 16, &item.m_PetExp, sizeof(int64_t));
        frame.insert(frame.end(), entry, entry + sizeof(entry));
        ++count;
    }
    if (count == 0)
        return;
    frame[4] = static_cast<uint8_t>(count);
    const uint16_t battlefield = Battlefield();
    // The battlefield world stores the pets under the user's home group.
    const uint16_t group = battlefield == 1 && o.lpUserData != nullptr
                               ? static_cast<uint16_t>(o.lpUserData->BattleCoreServerCode / kServersPerGroup)
                               : OwnGroup();
    std::memcpy(frame.data() + 6, &battlefield, sizeof(battlefield));
    std::memcpy(frame.data() + 8, &group, sizeof(group));
    PutC2Head(frame, 0x57);
    // Each pet's level is a record of its serial, whichever box holds it; the frame names no owner, so it is given.
    KestrinSaveSend(frame.data(), static_cast<int>(frame.size()), o.Name);
}
