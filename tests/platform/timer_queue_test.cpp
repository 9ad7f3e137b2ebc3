#include "platform/timer_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace
{
void WaitFor(const std::function<bool()>& done, milliseconds limit = milliseconds(3000))
{
    auto end = steady_clock::now() + limit;
    while (!done() && steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(2));
}
}

TEST(TimerQueue, FirstDelayThenPeriod)
{
    TimerQueue queue("A");
    auto start = steady_clock::now();
    std::vector<steady_clock::time_point> runs;
    std::mutex m;
    queue.CreateTimer(1, 100, 30, [&] {
        std::lock_guard lock(m);
        runs.push_back(steady_clock::now());
    });
    WaitFor([&] {
        std::lock_guard lock(m);
        return runs.size() >= 4;
    });
    queue.Stop();
    ASSERT_GE(runs.size(), 4u);
    // Runs keep to their schedule: a late run may be followed sooner by the next, but none comes early.
    for (size_t i = 0; i < 4; ++i)
    {
        auto at = duration_cast<milliseconds>(runs[i] - start).count();
        EXPECT_GE(at, 95 + 30 * static_cast<long>(i)) << i;
        if (i > 0)
        {
            EXPECT_LE(duration_cast<milliseconds>(runs[i] - runs[i - 1]).count(), 200) << i;
        }
    }
}

TEST(TimerQueue, OneShotRunsOnceAndDeletedTimersStop)
{
    TimerQueue queue;
    std::atomic<int> once{0}, periodic{0};
    queue.CreateTimer(1, 10, 0, [&] { ++once; });
    queue.CreateTimer(2, 10, 10, [&] { ++periodic; });
    WaitFor([&] { return once == 1 && periodic >= 3; });
    queue.DeleteTimer(2);
    EXPECT_FALSE(queue.HasTimer(2));
    EXPECT_FALSE(queue.HasTimer(1)); // a one-shot timer leaves the queue
    int after = periodic;
    std::this_thread::sleep_for(milliseconds(60));
    EXPECT_EQ(once, 1);
    EXPECT_LE(periodic, after + 1); // at most the run already under way
}

TEST(TimerQueue, CallbacksOfOneQueueNeverOverlapButTwoQueuesRunSideBySide)
{
    TimerQueue a("A"), b("B");
    std::atomic<int> inA{0}, maxInA{0}, aRuns{0};
    std::atomic<bool> bRanWhileABusy{false};
    auto slow = [&] {
        int now = ++inA;
        maxInA = std::max(maxInA.load(), now);
        std::this_thread::sleep_for(milliseconds(40));
        --inA;
        ++aRuns;
    };
    a.CreateTimer(1, 0, 5, slow);
    a.CreateTimer(2, 0, 5, slow);
    b.CreateTimer(1, 10, 5, [&] {
        if (inA > 0)
            bRanWhileABusy = true;
    });
    WaitFor([&] { return aRuns >= 6 && bRanWhileABusy; });
    a.Stop();
    b.Stop();
    EXPECT_EQ(maxInA, 1);
    EXPECT_TRUE(bRanWhileABusy);
}

TEST(TimerQueue, EveryCallbackRunsUnderTheQueueLock)
{
    TimerQueue queue;
    std::atomic<bool> ran{false}, lockedByOther{false};
    queue.CreateTimer(1, 0, 0, [&] { ran = true; });
    WaitFor([&] { return ran.load(); });
    // While another thread holds the queue's lock, no callback starts.
    queue.Lock().Lock();
    std::atomic<int> runs{0};
    queue.CreateTimer(2, 0, 5, [&] { ++runs; });
    std::this_thread::sleep_for(milliseconds(50));
    lockedByOther = runs == 0;
    queue.Lock().Unlock();
    WaitFor([&] { return runs > 0; });
    queue.Stop();
    EXPECT_TRUE(lockedByOther);
    EXPECT_GT(runs, 0);
}

// The thread waits for the earliest timer; that timer's entry may go while it waits. Built with
// AddressSanitizer too (asan.*), where a read of the freed entry stops the run.
TEST(TimerQueue, ATimerThatGoesWhileTheThreadWaitsForItIsNeverRunNorRead)
{
    struct Case
    {
        const char* name;
        void (*remove)(TimerQueue&);
        bool servesAfter; // a stopped queue takes no timer
    };
    const Case cases[] = {
        {"deleted", [](TimerQueue& q) { q.DeleteTimer(1); }, true},
        {"replaced by a later one", [](TimerQueue& q) { q.CreateTimer(1, 120000, 0, [] {}); }, true},
        {"queue stopped", [](TimerQueue& q) { q.Stop(); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TimerQueue queue;
        std::atomic<int> runs{0};
        queue.CreateTimer(1, 60000, 0, [&] { ++runs; });
        std::this_thread::sleep_for(milliseconds(100));
        c.remove(queue);
        // A second timer shows the thread still serves the queue after the wake.
        std::atomic<bool> other{false};
        ASSERT_EQ(queue.CreateTimer(2, 10, 0, [&] { other = true; }), c.servesAfter);
        if (c.servesAfter)
        {
            WaitFor([&] { return other.load(); });
            EXPECT_TRUE(other);
        }
        const auto stopStart = steady_clock::now();
        queue.Stop();
        EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - stopStart).count(), 1000);
        EXPECT_EQ(runs, 0);
    }
}
