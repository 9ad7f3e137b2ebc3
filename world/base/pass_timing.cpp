#include "world/base/pass_timing.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/world_lock.h"

void PassTiming::Add(uint64_t micros, uint32_t now)
{
    if (!started_)
    {
        started_ = true;
        since_ = now;
    }
    ++passes_;
    total_ += micros;
    if (micros > longest_)
        longest_ = micros;
    if (now - since_ < kReportMs)
        return;
    gLog.LogAdd(format_, static_cast<unsigned>((longest_ + 500) / 1000),
                static_cast<unsigned>((total_ / passes_ + 500) / 1000));
    since_ = now;
    passes_ = 0;
    longest_ = 0;
    total_ = 0;
}

PassTimer::~PassTimer()
{
    const auto spent = std::chrono::steady_clock::now() - start_ - away_;
    timing_.Add(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(spent).count()),
                GetTickCount());
}

PassTiming& SecondPassTiming()
{
    static PassTiming timing("[Perf] second pass max %u ms avg %u ms");
    return timing;
}

PassTiming& StatePassTiming()
{
    static PassTiming timing("[Perf] state and viewport pass max %u ms avg %u ms");
    return timing;
}

void ReportWorldLockHolds()
{
    const uint32_t now = GetTickCount();
    static bool started = false;
    static uint32_t since = 0;
    if (!started)
    {
        started = true;
        since = now;
        WorldLock().TakeHoldFigures();
        return;
    }
    if (now - since < PassTiming::kReportMs)
        return;
    since = now;
    const CriticalSection::HoldFigures f = WorldLock().TakeHoldFigures();
    const double meanUs = f.holds > 0 ? f.totalMs * 1000 / static_cast<double>(f.holds) : 0;
    gLog.LogAdd("[Perf] world lock held max %u ms avg %u us over %llu holds",
                static_cast<unsigned>(f.longestMs + 0.5), static_cast<unsigned>(meanUs + 0.5),
                static_cast<unsigned long long>(f.holds));
}
