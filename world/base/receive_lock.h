#pragma once
// The world lock as the client engine's receive path takes it, and as a thread that takes it again and again lets
// the waiting receives in first.
#include "world/base/world_lock.h"

#include <atomic>
#include <chrono>

#include <sched.h>

// The receive path's hold of the world lock. A receive holds it for a few microseconds; a worker put to sleep
// on the lock takes longer than that to wake, and while the workers sleep and wake in turn the lock stands
// idle. So the worker first waits awake for a short, bounded while, trying the lock only when it looks free
// (a try takes the mutex's cache line from the holder), then waits as any other holder does.
class ReceiveLock
{
public:
    ReceiveLock()
    {
        CriticalSection& lock = WorldLock();
        if (lock.TryLock())
            return;
        const Waiting waiting;
        for (int spins = 0; spins < kSpins; ++spins)
        {
            CpuPause();
            if (!lock.LooksHeld() && lock.TryLock())
                return;
            // Now and then the core goes to a thread that has work (the writes of other workers, the
            // network stack) if one waits for it; when none does, the call returns at once.
            if (spins % kYieldEvery == kYieldEvery - 1)
                sched_yield();
        }
        lock.Lock();
    }
    ~ReceiveLock() { WorldLock().Unlock(); }
    ReceiveLock(const ReceiveLock&) = delete;
    ReceiveLock& operator=(const ReceiveLock&) = delete;

    // A thread that takes the lock again and again (the close lane) first lets the receives that wait for it have
    // it, for at most kLetInUs: one close, not a run of them, stands between a read and the lock. A receive put to
    // sleep on the lock is woken by the release but would find it taken again before it runs.
    static void LetWaitersIn()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(kLetInUs);
        for (int spins = 1; gWaiting.load(std::memory_order_relaxed) > 0; ++spins)
        {
            CpuPause();
            if (spins % kYieldEvery == 0)
            {
                if (std::chrono::steady_clock::now() >= end)
                    return;
                sched_yield();
            }
        }
    }

private:
    // The receives waiting for the lock; counted only once the first try failed.
    static inline std::atomic<int> gWaiting{0};
    struct Waiting
    {
        Waiting() { gWaiting.fetch_add(1, std::memory_order_relaxed); }
        ~Waiting() { gWaiting.fetch_sub(1, std::memory_order_relaxed); }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
    };
    static constexpr int kSpins = 1000;     // some tens of microseconds: a few holds of the lock
    static constexpr int kYieldEvery = 64; // pauses between offers of the core
    static constexpr int kLetInUs = 2000;  // a close's hold or so
    static void CpuPause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
};
