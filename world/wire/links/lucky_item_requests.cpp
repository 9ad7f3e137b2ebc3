// The storage requests of one lucky piece's counter, kept by the storage server by serial.
#include "world/wire/links/lucky_item_requests.h"

#include "common/log.h"
#include "storage/core/period_item_messages.h"
#include "world/base/link_text.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/links/storage_save_queue.h"

#include <algorithm>

namespace P = KsPeriodItemMsg;

namespace
{
const OBJECT_DATA* Owner(int index)
{
    return gObjIsUserIndex(index) ? &gObj[index] : nullptr;
}
} // namespace

const OBJECT_DATA* LuckyItemsLoadedOwner(int index)
{
    const OBJECT_DATA* o = Owner(index);
    return o != nullptr && o->lpUserData != nullptr && o->lpUserData->LuckyItemsLoaded != 0 ? o : nullptr;
}

uint16_t LuckyStoredDurability(int luckyDurability)
{
    return static_cast<uint16_t>(std::clamp(luckyDurability, 0, 0xFFFF));
}

void GDReqLuckyItemInsert(int code, uint64_t serial, int luckyDurability, int index)
{
    const OBJECT_DATA* o = LuckyItemsLoadedOwner(index);
    if (o == nullptr)
        return;
    P::GDLuckyInsert m{};
    m.h.set(P::kHead, 0x22, sizeof(m));
    m.guid = static_cast<uint32_t>(o->DBNumber);
    PutField(m.name, o->Name);
    m.itemCode = static_cast<uint16_t>(code);
    m.serial = static_cast<int64_t>(serial);
    m.durability = LuckyStoredDurability(luckyDurability);
    KestrinSaveSend(&m, sizeof(m), "");
}

void GDReqLuckyItemDelete(int owner, int code, uint64_t serial)
{
    const OBJECT_DATA* o = Owner(owner);
    if (o == nullptr)
        return;
    P::GDLuckyDelete m{};
    m.h.set(P::kHead, 0x23, sizeof(m));
    m.index = static_cast<uint16_t>(owner);
    PutField(m.name, o->Name);
    m.itemCode = static_cast<uint16_t>(code);
    m.serial = static_cast<int64_t>(serial);
    KestrinSaveSend(&m, sizeof(m), "");
    gLog.LogAdd("[LuckyItem] GDReqLuckyItemDelete [%s][%s] ItemCode[%d] Serial[%lld]", o->AccountID, o->Name, code,
                static_cast<long long>(serial));
}
