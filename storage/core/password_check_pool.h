#pragma once
// Worker threads for the login service's password checks: a check costs one hash of the stored record's work
// factor, and one queue thread would take them one after another. Jobs run in the order they came; their results
// go back to the queue thread by the job itself.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PasswordCheckPool
{
public:
    // threads 0: one per core.
    explicit PasswordCheckPool(unsigned threads = 0);
    ~PasswordCheckPool();
    PasswordCheckPool(const PasswordCheckPool&) = delete;
    PasswordCheckPool& operator=(const PasswordCheckPool&) = delete;

    void Submit(std::function<void()> job);
    // Ends the threads after the job each runs; jobs not begun are dropped.
    void Stop();
    size_t ThreadCount() const { return threads_.size(); }

private:
    void Run();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopped_ = false;
    std::vector<std::thread> threads_;
};
