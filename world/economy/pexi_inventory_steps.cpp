// The companions' part of the companion inventory, as the inventory's moments reach it.
#include "world/economy/pexi_inventory_steps.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "world/economy/pexi_system.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item.h"
#include "world/items/pexi_inventory.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/economy/pexi_inventory_list.h"

#include <utility>

namespace
{
constexpr uint8_t kExpiredMark = 0x10; // in the socket bonus byte of a companion
constexpr int kTimelessRank4Code = 8669; // 16,477

// The pairs that may not stand side by side, the second also in its base form.
constexpr int kExclusivePairs[][2] = {{7119, 7110}, {7120, 7112}};

bool Expired(const CItem& item)
{
    return (item.m_SocketBonus & kExpiredMark) != 0;
}

bool ExclusivePair(int a, int b)
{
    for (const auto& pair : kExclusivePairs)
    {
        const int base = g_PexiSystem.GetBasePexiCode(pair[1]);
        for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}})
            if (x == pair[0] && (y == pair[1] || (base != -1 && y == base)))
                return true;
    }
    return false;
}

} // namespace

int PexiActiveSlotConflict(const CItem& moving, const CItem& other)
{
    const int f = moving.m_Code;
    const int d = other.m_Code;
    if (d == f)
        return GRID_NO_PLACE;
    const int evolved = g_PexiSystem.GetEvolvedPexiCode(d);
    if (f == (evolved == -1 ? g_PexiSystem.GetBasePexiCode(d) : evolved))
        return GRID_NO_PLACE;
    if (g_PexiSystem.GetPexiRank(d) == 4 && g_PexiSystem.GetPexiRank(f) == 4 && !Expired(moving) &&
        !Expired(other) && f != kTimelessRank4Code && d != kTimelessRank4Code)
        return PEXI_RANK_CONFLICT;
    return ExclusivePair(f, d) ? GRID_NO_PLACE : 0;
}

void PexiPlacedPeriod(int aIndex, OBJECT_DATA& obj, CItem& placed, int64_t expiry)
{
    OBJECT_DATA* user = &obj;
    const int code = placed.m_Code;
    if (g_PexiSystem.IsSetPeriodPexi(code))
    {
        if (expiry == -1)
        {
            placed.m_SocketBonus |= kExpiredMark;
            GCPexiInventoryListSend(aIndex);
            GCPexiPeriodListSend(aIndex);
        }
        else if (expiry > 0)
        {
            g_PexiSystem.AddPexiItemPeriod(user, code, placed.m_Serial, expiry);
            g_PexiSystem.GDReqPexiPeriodInsert(user, code, placed.m_Serial, expiry - platform::Now(), expiry);
        }
        else
        {
            g_PexiSystem.AddPexiItemPeriod(user, code, placed.m_Serial, 0);
            const int64_t period = g_PexiSystem.GetPexiPeriodSeconds(code);
            g_PexiSystem.GDReqPexiPeriodInsert(user, code, placed.m_Serial, period, platform::Now() + period);
        }
    }
    else if (!g_PexiSystem.CheckPexiOptionDate(code))
        g_PexiSystem.SetPexiItemAddPeriodData(user, code, placed.m_Serial);
}

void PexiDeletedPeriod(OBJECT_DATA& obj, const CItem& item)
{
    OBJECT_DATA* user = &obj;
    g_PexiSystem.ClearPexiPeriodEntry(user, item.m_Code, item.m_Serial);
    if (g_PexiSystem.IsSetPeriodPexi(item.m_Code))
    {
        gLog.LogAdd("[PexiInventoryDeleteItem] PexiPeriod Item Info Expire..!");
        GDReqPexiPeriodDelete(user, item.m_Code, item.m_Serial);
    }
}
