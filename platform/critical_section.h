#pragma once
// A re-entrant lock with the Lock/Unlock shape the server code uses, and its scoped guard.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

class CriticalSection
{
public:
    // A re-entry by the holder only counts: most of the world's sends and checks run under the lock already,
    // and going into the mutex again for each of them cost more than the work they guard.
    void Lock()
    {
        if (!Reentered())
        {
            mutex_.lock();
            Entered();
        }
    }
    void Unlock()
    {
        if (--depth_ > 0)
            return;
        owner_.store(nullptr, std::memory_order_relaxed);
        if (timed_)
            CountHold();
        mutex_.unlock();
        RunReleaseHook();
    }
    bool TryLock()
    {
        if (Reentered())
            return true;
        if (!mutex_.try_lock())
            return false;
        Entered();
        return true;
    }

    // Whether some thread holds the lock, as last seen: a waiter that spins reads this instead of trying the
    // mutex, whose every try takes its cache line away from the holder.
    bool LooksHeld() const { return owner_.load(std::memory_order_relaxed) != nullptr; }

    // Whether the calling thread holds the lock. Only the holder stores its own mark, so the answer is exact for
    // the caller, whatever other threads do meanwhile.
    bool HeldByCaller() const { return owner_.load(std::memory_order_relaxed) == Caller(); }

    // Lockable, so std::scoped_lock and std::unique_lock work too.
    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

    // Runs on the releasing thread after each outermost release, outside the lock: work gathered under
    // the lock that must not be done while holding it (the client engine's socket writes). Null: none.
    using ReleaseHook = void (*)();
    void SetReleaseHook(ReleaseHook hook) { releaseHook_.store(hook, std::memory_order_release); }

    // The outermost holds since the last TakeHoldFigures, once EnableHoldTiming was called (before any other
    // thread takes the lock).
    struct HoldFigures
    {
        uint64_t holds = 0;
        double longestMs = 0;
        double totalMs = 0;
    };
    void EnableHoldTiming()
    {
        timed_ = true;
        takenTicks_ = Ticks();
        takenAt_ = std::chrono::steady_clock::now();
    }
    // By a holder of the lock: the figures since the last call (the caller's own hold counts in the next).
    HoldFigures TakeHoldFigures()
    {
        const uint64_t ticks = Ticks();
        const auto now = std::chrono::steady_clock::now();
        const double elapsedMs = std::chrono::duration<double, std::milli>(now - takenAt_).count();
        const double msPerTick = ticks > takenTicks_ ? elapsedMs / static_cast<double>(ticks - takenTicks_) : 0;
        HoldFigures figures{holds_, static_cast<double>(longestTicks_) * msPerTick,
                            static_cast<double>(holdTicks_) * msPerTick};
        holds_ = longestTicks_ = holdTicks_ = 0;
        takenTicks_ = ticks;
        takenAt_ = now;
        return figures;
    }

private:
    // A mark of the calling thread: the address of a variable of its own, read without a call into the library.
    static const void* Caller()
    {
        static thread_local const char mark = 0;
        return &mark;
    }
    bool Reentered()
    {
        if (!HeldByCaller())
            return false;
        ++depth_;
        return true;
    }
    // The outermost entry, the mutex just taken.
    void Entered()
    {
        depth_ = 1;
        owner_.store(Caller(), std::memory_order_relaxed);
        if (timed_)
            holdStart_ = Ticks();
    }
    // The time stamp counter where there is one: a hold is timed with two reads of a few nanoseconds each.
    static uint64_t Ticks()
    {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
    }
    void CountHold()
    {
        const uint64_t spent = Ticks() - holdStart_;
        ++holds_;
        holdTicks_ += spent;
        if (spent > longestTicks_)
            longestTicks_ = spent;
    }
    void RunReleaseHook()
    {
        if (const ReleaseHook hook = releaseHook_.load(std::memory_order_acquire))
            hook();
    }

    std::mutex mutex_; // taken at the outermost entry only
    std::atomic<ReleaseHook> releaseHook_{nullptr};
    // Written by the holder only: on lines of their own, away from the mutex the waiters try.
    alignas(64) int depth_ = 0; // holds of the owning thread; only touched while the mutex is held
    // The hold timing, also touched only by the holder.
    bool timed_ = false;
    uint64_t holdStart_ = 0;
    uint64_t holds_ = 0;
    uint64_t holdTicks_ = 0;
    uint64_t longestTicks_ = 0;
    uint64_t takenTicks_ = 0;
    std::chrono::steady_clock::time_point takenAt_{};
    // Caller() of the holder, null while none: written at the outermost entry and release only, on a line of its
    // own that the spinning waiters and every entry read.
    alignas(64) std::atomic<const void*> owner_{nullptr};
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
