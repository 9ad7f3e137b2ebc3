#pragma once
// The stop's wait for work still queued: until nothing is left, at most a time, and no longer than a stall without
// any of it done (work that waits for a database that is away would hold the stop to its whole bound).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

// left(): what is still queued, read under the lock; the condition is told when some of it is done (or, with a poll,
// not told: it is looked at every pollMs). What is left when the wait ends.
template <class Left>
auto WaitDrained(std::condition_variable& done, std::unique_lock<std::mutex>& guard, int timeoutMs, int stallMs,
                 int pollMs, Left left)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto remaining = left();
    Clock::time_point lastProgress = Clock::now();
    while (remaining > 0)
    {
        const Clock::time_point now = Clock::now();
        const Clock::time_point stalled = lastProgress + std::chrono::milliseconds(stallMs);
        if (now >= end || now >= stalled)
            break;
        done.wait_until(guard, std::min({end, stalled, now + std::chrono::milliseconds(pollMs)}));
        const auto nowLeft = left();
        if (nowLeft < remaining)
            lastProgress = Clock::now();
        remaining = nowLeft;
    }
    return remaining;
}
