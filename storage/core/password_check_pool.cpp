#include "storage/core/password_check_pool.h"

#include "common/log.h"

#include <algorithm>
#include <exception>

PasswordCheckPool::PasswordCheckPool(unsigned threads)
{
    const unsigned count = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i)
        threads_.emplace_back([this] { Run(); });
}

PasswordCheckPool::~PasswordCheckPool()
{
    Stop();
}

void PasswordCheckPool::Submit(std::function<void()> job)
{
    {
        std::lock_guard guard(lock_);
        if (stopped_)
            return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PasswordCheckPool::Stop()
{
    {
        std::lock_guard guard(lock_);
        stopped_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
}

void PasswordCheckPool::Run()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopped_ || !jobs_.empty(); });
            if (stopped_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try
        {
            job();
        }
        catch (const std::exception& e)
        {
            gLog.LogAddColor(LOG_RED, "[Pellam] A password check failed: %s", e.what());
        }
    }
}
