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
        ++depth_;
    }
    void Unlock()
    {
        const bool outermost = --depth_ == 0;
        mutex_.unlock();
        if (outermost)
            RunReleaseHook();
    }
    bool TryLock()
    {
        if (!mutex_.try_lock())
            return false;
        ++depth_;
        return true;
    }

    // Lockable, so std::scoped_lock and std::unique_lock work too.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

    // Runs on the releasing thread after each outermost release, outside the lock: work gathered under
    // the lock that must not be done while holding it (the client engine's socket writes). Null: none.
    using ReleaseHook = void (*)();
    void SetReleaseHook(ReleaseHook hook) { releaseHook_.store(hook, std::memory_order_release); }

private:
    void RunReleaseHook()
    {
        if (const ReleaseHook hook = releaseHook_.load(std::memory_order_acquire))
            hook();
    }

    std::recursive_mutex mutex_;
    int depth_ = 0; // holds of the owning thread; only touched while the mutex is held
    std::atomic<ReleaseHook> releaseHook_{nullptr};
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
