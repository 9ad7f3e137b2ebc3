#include "world/base/client_write_figures.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/pass_timing.h"

#include <utility>

ClientWriteFigures& ClientWrites()
{
    static ClientWriteFigures figures;
    return figures;
}

void ReportClientWrites()
{
    ClientWriteFigures& f = ClientWrites();
    const uint64_t gone = f.goneConnections.exchange(0, std::memory_order_relaxed);
    if (gone > 0)
        gLog.LogAdd("[Close] %llu connection(s) closed by their peer: %llu byte(s) queued for them dropped",
                    static_cast<unsigned long long>(gone),
                    static_cast<unsigned long long>(f.goneBytes.exchange(0, std::memory_order_relaxed)));

    const uint32_t now = GetTickCount();
    static bool started = false;
    static uint32_t since = 0;
    if (!started)
    {
        started = true;
        since = now;
        f.frames = 0;
        f.writes.store(0, std::memory_order_relaxed);
        return;
    }
    if (now - since < PassTiming::kReportMs)
        return;
    const double seconds = static_cast<double>(now - since) / 1000.0;
    const uint64_t frames = std::exchange(f.frames, 0);
    const uint64_t w = f.writes.exchange(0, std::memory_order_relaxed);
    gLog.LogAdd("[Perf] client writes %llu a second, %.2f frames a write",
                static_cast<unsigned long long>(static_cast<double>(w) / seconds + 0.5),
                w > 0 ? static_cast<double>(frames) / static_cast<double>(w) : 0.0);
    since = now;
}
