#pragma once
// A timer queue: one thread runs the queue's callbacks one at a time, under the queue's lock;
// each timer has a first delay and a period (0: once).
#include "platform/critical_section.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TimerQueue
{
public:
    using Callback = std::function<void()>;

    explicit TimerQueue(std::string name = {});
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Replaces a timer of the same id. False once the queue is stopped.
    bool CreateTimer(int id, uint32_t dueTimeMs, uint32_t periodMs, Callback callback);
    // The callback may be running; it is not called again.
    void DeleteTimer(int id);
    // Ends the thread after the running callback; no callback runs afterwards.
    void Stop();
    bool HasTimer(int id) const;
    // Held around every callback of this queue.
    CriticalSection& Lock() { return lock_; }
    const std::string& Name() const { return name_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        Clock::time_point due;
        std::chrono::milliseconds period;
        Callback callback;
    };

    void ThreadMain();

    std::string name_;
    CriticalSection lock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<int, Entry> timers_;
    bool stopping_ = false;
    std::thread thread_;
};
