#include "world/economy/multi_warehouse.h"

#include "common/log.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/links/storage_save_queue.h"

#include <algorithm>
#include <cstring>

namespace
{
#pragma pack(push, 1)
struct GDSwitch
{
    uint8_t c = 0xC1;
    uint8_t size = 20;
    uint8_t head = 0xEA;
    uint8_t sub = 0x04;
    int32_t Index = 0;
    char Account[11] = {};
    uint8_t Number = 0;
};
static_assert(sizeof(GDSwitch) == 20);

struct DGSwitch
{
    uint8_t c, size, head, sub;
    int32_t Index;
    uint8_t Flag;
};
static_assert(sizeof(DGSwitch) == 9);
#pragma pack(pop)
} // namespace

void GDReqSwitchMultiWarehouse(int index, const char* account, int number)
{
    GDSwitch m;
    m.Index = index;
    if (account != nullptr)
        std::memcpy(m.Account, account, std::min(sizeof(m.Account) - 1, std::strlen(account)));
    m.Number = static_cast<uint8_t>(number);
    gLog.LogAddColor(0x8000, "Requested to Change Multi-Warehouse : %s", m.Account);
    // The change stores the warehouse as the storage service holds it: its waiting save goes first.
    KestrinRequestSend(&m, sizeof(m), index);
}

void DGAnsSwitchMultiWarehouse(const uint8_t* frame, int size)
{
    if (size < static_cast<int>(sizeof(DGSwitch)))
        return;
    DGSwitch a{};
    std::memcpy(&a, frame, sizeof(a));
    if (!gObjIsUserIndex(a.Index) || gObj[a.Index].Type != OBJ_USER || gObj[a.Index].lpUserData == nullptr)
        return;
    gObj[a.Index].lpUserData->WarehouseSwitching = a.Flag;
    NoticeSendToUser(a.Index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(707));
}
