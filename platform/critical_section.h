#pragma once
// A re-entrant lock with the Lock/Unlock shape the server code uses, and its scoped guard.
#include <atomic>
#include <mutex>

class CriticalSection
{
public:
    void Lock()
    {
        mutex_.lock();
        Entered();
    }
    void Unlock()
    {
        const bool outermost = --depth_ == 0;
        if (outermost)
            held_.store(false, std::memory_order_relaxed);
        mutex_.unlock();
        if (outermost)
            RunReleaseHook();
    }
    bool TryLock()
    {
        if (!mutex_.try_lock())
            return false;
        Entered();
        return true;
    }

    // Whether some thread holds the lock, as last seen: a waiter that spins reads this instead of trying the
    // mutex, whose every try takes its cache line away from the holder.
    bool LooksHeld() const { return held_.load(std::memory_order_relaxed); }

    // Lockable, so std::scoped_lock and std::unique_lock work too.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

    // Runs on the releasing thread after each outermost release, outside the lock: work gathered under
    // the lock that must not be done while holding it (the client engine's socket writes). Null: none.
    using ReleaseHook = void (*)();
    void SetReleaseHook(ReleaseHook hook) { releaseHook_.store(hook, std::memory_order_release); }

private:
    void Entered()
    {
        if (++depth_ == 1)
            held_.store(true, std::memory_order_relaxed);
    }
    void RunReleaseHook()
    {
        if (const ReleaseHook hook = releaseHook_.load(std::memory_order_acquire))
            hook();
    }

    std::recursive_mutex mutex_;
    std::atomic<ReleaseHook> releaseHook_{nullptr};
    // Written by the holder only: on lines of their own, away from the mutex the waiters try.
    alignas(64) int depth_ = 0; // holds of the owning thread; only touched while the mutex is held
    alignas(64) std::atomic<bool> held_{false};
};

class CsLock
{
public:
    explicit CsLock(CriticalSection& cs) : cs_(cs) { cs_.Lock(); }
    ~CsLock() { cs_.Unlock(); }
    CsLock(const CsLock&) = delete;
    CsLock& operator=(const CsLock&) = delete;

private:
    CriticalSection& cs_;
};
