#include "world/handlers/links/crywolf_answers.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/events/siege/crywolf.h"
#include "world/base/config_read.h"
#include "world/data/rule_values.h"

#include <cstring>

namespace
{
int32_t IntAt(const uint8_t* frame, int offset)
{
    int32_t value = 0;
    std::memcpy(&value, frame + offset, 4);
    return value;
}

constexpr uint8_t kInfoUnread = 2;

uint32_t g_LastSyncLogTick = 0;
bool g_SyncLogged = false;
} // namespace

void DGCrywolfSyncRecv(const uint8_t* frame, int /*size*/)
{
    CCrywolfSync& s = g_CrywolfSync;
    s.State = IntAt(frame, 4);
    s.Occupation = IntAt(frame, 8);
    s.Benefit = IntAt(frame, 12);
    s.Penalty = IntAt(frame, 16);
    s.PlusChaosRate = IntAt(frame, 20);
    s.GemDropPenaltyRate = IntAt(frame, 24);
    s.ExpPenaltyRate = IntAt(frame, 28);
    s.MinusMonHPBenefitRate = IntAt(frame, 32);
    s.KundunHPRefillState = IntAt(frame, 36);
    s.ApplyWorldRules();
    const uint32_t now = GetTickCount();
    if (!g_SyncLogged || now - g_LastSyncLogTick > 60000)
    {
        g_SyncLogged = true;
        g_LastSyncLogTick = now;
        gLog.LogAddColor(0xFF0000,
                         "[Crywolf Sync] Occupation: %d, State: %d, Benefit: %d, Penalty: %d, PlusChaosRate: %d, "
                         "GemDropPenaltyRate: %d, ExpPenaltyRate: %d, MinusMonHPBenefitRate: %d, KundunHPRefillState: %d",
                         s.Occupation, s.State, s.Benefit, s.Penalty, s.PlusChaosRate, s.GemDropPenaltyRate,
                         s.ExpPenaltyRate, s.MinusMonHPBenefitRate, s.KundunHPRefillState);
    }
}

void DGCrywolfInfoLoadRecv(const uint8_t* frame, int /*size*/)
{
    if (!rules::IsCastleSiegeServer())
        return;
    // found (byte 3): 0 no stored row, 1 the stored row, kInfoUnread the row could not be read.
    if (frame[3] == kInfoUnread)
        return g_Crywolf.StoredOccupationUnread();
    g_Crywolf.ApplyStoredOccupation(IntAt(frame, 8));
}
