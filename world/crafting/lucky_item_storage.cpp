// The lucky durability of the pieces on the storage server: stored by serial when a piece is moved into the bag
// and for the worn pieces at every save, deleted when a piece is smelted or no longer held, and given back to the
// pieces by the list answer after the character loads.
#include "common/load_failed_frame.h"
#include "common/log.h"
#include "storage/core/period_item_messages.h"
#include "world/crafting/lucky_item_system.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/links/storage_save_queue.h"

#include <algorithm>
#include <cstring>

namespace P = KsPeriodItemMsg;

namespace
{
constexpr int kWornFirst = 2;
constexpr int kWornLast = 6;
constexpr int kBagPositions = 204;
} // namespace

void GDReqLuckyItemInsertMany(int index)
{
    const OBJECT_DATA* o = LuckyItemsLoadedOwner(index);
    if (o == nullptr || o->pInventory == nullptr)
        return;
    uint8_t frame[sizeof(P::GDLuckyInsertManyHead) + P::kLuckyInsertManyMax * sizeof(P::LuckyEntry)] = {};
    P::GDLuckyInsertManyHead head{};
    head.h.set(P::kHead, 0x24, sizeof(frame));
    head.guid = static_cast<uint32_t>(o->DBNumber);
    PutField(head.name, o->Name);
    for (int position = kWornFirst; position <= kWornLast; ++position)
    {
        const CItem& item = o->pInventory[position];
        if (!item.IsItem() || !g_LuckyItemSystem.IsLuckyEquipment(item.m_Code))
            continue;
        P::LuckyEntry e{};
        e.itemCode = static_cast<uint16_t>(item.m_Code);
        e.serial = static_cast<int64_t>(item.m_Serial);
        e.durability = LuckyStoredDurability(item.m_WearCounter);
        std::memcpy(frame + sizeof(head) + head.count * sizeof(e), &e, sizeof(e));
        ++head.count;
    }
    std::memcpy(frame, &head, sizeof(head));
    KestrinSaveSend(frame, sizeof(frame), "");
}

void CLuckyItemSystem::DGAnsLuckyItemList(const uint8_t* frame, int size)
{
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // Not loaded, so the pieces' counters are never saved over the stored ones.
        if (gObjIsUserIndex(failed->index))
            gLog.LogAddColor(LOG_RED, "[LuckyItem] [%s][%s] lucky items could not be read by the storage service: not "
                                      "loaded",
                             gObj[failed->index].AccountID, gObj[failed->index].Name);
        return;
    }
    P::DGLuckyListHead head{};
    if (frame == nullptr || size < static_cast<int>(sizeof(head)))
        return;
    std::memcpy(&head, frame, sizeof(head));
    if (head.count > P::kLuckyMax || size < static_cast<int>(sizeof(head) + head.count * sizeof(P::LuckyEntry)))
    {
        gLog.LogAdd("[LuckyItem] DGAnsLuckyItemList refused: %d entries in %d bytes", head.count, size);
        return;
    }
    const int index = head.index;
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pInventory == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.lpUserData != nullptr)
        o.lpUserData->LuckyItemsLoaded = 1;
    if (head.count == 0)
        return;
    P::LuckyEntry entries[P::kLuckyMax];
    std::memcpy(entries, frame + sizeof(head), head.count * sizeof(P::LuckyEntry));
    bool used[P::kLuckyMax] = {};
    for (int position = 0; position < kBagPositions; ++position)
    {
        CItem& item = o.pInventory[position];
        if (!item.IsItem())
            continue;
        for (int i = 0; i < head.count; ++i)
            if (!used[i] && entries[i].itemCode == item.m_Code &&
                entries[i].serial == static_cast<int64_t>(item.m_Serial))
            {
                item.m_WearCounter = entries[i].durability;
                used[i] = true;
                break;
            }
    }
    for (int i = 0; i < head.count; ++i)
        if (!used[i])
            GDReqLuckyItemDelete(index, entries[i].itemCode, static_cast<uint64_t>(entries[i].serial));
}
