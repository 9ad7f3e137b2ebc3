#pragma once
// A re-entrant lock with the Lock/Unlock shape the server code uses, and its scoped guard.
#include <mutex>

class CriticalSection
{
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    bool TryLock() { return mutex_.try_lock(); }

    // Lockable, so std::scoped_lock and std::unique_lock work too.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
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
