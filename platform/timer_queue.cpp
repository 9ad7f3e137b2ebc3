#include "platform/timer_queue.h"

TimerQueue::TimerQueue(std::string name) : name_(std::move(name))
{
}

TimerQueue::~TimerQueue()
{
    Stop();
}

bool TimerQueue::CreateTimer(int id, uint32_t dueTimeMs, uint32_t periodMs, Callback callback)
{
    std::lock_guard guard(mutex_);
    if (stopping_)
        return false;
    timers_[id] = Entry{Clock::now() + std::chrono::milliseconds(dueTimeMs), std::chrono::milliseconds(periodMs),
                        std::move(callback)};
    if (!thread_.joinable())
        thread_ = std::thread([this] { ThreadMain(); });
    wake_.notify_all();
    return true;
}

void TimerQueue::DeleteTimer(int id)
{
    std::lock_guard guard(mutex_);
    timers_.erase(id);
    wake_.notify_all();
}

bool TimerQueue::HasTimer(int id) const
{
    std::lock_guard guard(mutex_);
    return timers_.count(id) != 0;
}

void TimerQueue::Stop()
{
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        timers_.clear();
        wake_.notify_all();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    else if (thread_.joinable())
        thread_.detach();
}

void TimerQueue::ThreadMain()
{
    std::unique_lock guard(mutex_);
    while (!stopping_)
    {
        // The earliest due timer; ties go to the lower id.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (next == timers_.end() || it->second.due < next->second.due)
                next = it;
        if (next == timers_.end())
        {
            wake_.wait(guard);
            continue;
        }
        auto now = Clock::now();
        if (next->second.due > now)
        {
            // A copy: DeleteTimer or Stop may erase the entry while this thread waits.
            const Clock::time_point due = next->second.due;
            wake_.wait_until(guard, due);
            continue;
        }
        Callback callback = next->second.callback;
        if (next->second.period.count() == 0)
            timers_.erase(next);
        else
        {
            next->second.due += next->second.period;
            if (next->second.due < now)
                next->second.due = now + next->second.period; // no burst after a stall
        }
        guard.unlock();
        {
            CsLock cs(lock_);
            callback();
        }
        guard.lock();
    }
}
