#include "world/base/pass_turns.h"

#include "world/base/client_engine.h"
#include "world/base/world_lock.h"

namespace
{
// A look at the clock every so many steps: a step is a microsecond or less.
constexpr int kStepsPerLook = 32;
}

PassTurns::PassTurns(const std::atomic<int32_t>& stop) : stop_(stop), turnStart_(std::chrono::steady_clock::now())
{
    underWay_.fetch_add(1, std::memory_order_relaxed);
}

PassTurns::~PassTurns()
{
    underWay_.fetch_sub(1, std::memory_order_relaxed);
}

bool PassTurns::Offer()
{
    if (++steps_ < kStepsPerLook)
        return false;
    steps_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - turnStart_ < kTurn || stop_.load() == 1)
        return false;
    CriticalSection& lock = WorldLock();
    lock.Unlock(); // the frames queued so far go out now, on the release
    LetWaitingReceivesIn();
    lock.Lock();
    turnStart_ = std::chrono::steady_clock::now();
    away_ += turnStart_ - now;
    return true;
}
