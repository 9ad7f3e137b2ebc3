// The pass workers cut [0, count) into slices of indexes in order, each taken by one thread once; a run returns only
// when every slice is done, and a thread woken late takes nothing of a run that is over.
#include "world/base/pass_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
struct Slice
{
    int first = -1;
    int last = -1;
    std::thread::id thread;
};

class PassWorkers : public ::testing::Test
{
protected:
    void TearDown() override { pass_workers::SetSlicesForTest(0); }
};
} // namespace

TEST_F(PassWorkers, EveryIndexOnceInSlicesInOrder)
{
    struct Case
    {
        int count;
        int slices; // 0: the pool's own
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{16, 0}, Case{10'101, 0}, Case{5, 1}, Case{7, 7},
                         Case{6, 13}, Case{1'000, 3}})
    {
        SCOPED_TRACE("count " + std::to_string(c.count) + " slices " + std::to_string(c.slices));
        pass_workers::SetSlicesForTest(c.slices);
        const int slices = pass_workers::Slices();
        std::vector<std::atomic<int>> visits(static_cast<size_t>(c.count));
        std::vector<Slice> seen(static_cast<size_t>(slices));
        std::mutex lock;
        pass_workers::ForEachSlice(c.count, [&](int slice, int first, int last) {
            for (int i = first; i < last; ++i)
                visits[static_cast<size_t>(i)].fetch_add(1);
            std::lock_guard<std::mutex> guard(lock);
            ASSERT_GE(slice, 0);
            ASSERT_LT(slice, slices);
            EXPECT_EQ(seen[static_cast<size_t>(slice)].first, -1) << "slice " << slice << " taken twice";
            seen[static_cast<size_t>(slice)] = {first, last, std::this_thread::get_id()};
        });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(visits[static_cast<size_t>(i)].load(), 1) << "index " << i;
        if (c.count == 0)
            continue;
        int next = 0;
        for (const Slice& s : seen)
        {
            EXPECT_EQ(s.first, next) << "slices follow one another in index order";
            EXPECT_GE(s.last, s.first);
            next = s.last;
        }
        EXPECT_EQ(next, c.count);
    }
}

TEST_F(PassWorkers, RunsFollowOneAnotherWithoutMixing)
{
    // Many short runs in a row: a slice of one run must never be worked with the next run's work.
    pass_workers::SetSlicesForTest(0);
    for (int run = 0; run < 2'000; ++run)
    {
        std::atomic<int> sum{0};
        const int count = 1 + run % 37;
        pass_workers::ForEachSlice(count, [&](int, int first, int last) {
            for (int i = first; i < last; ++i)
                sum.fetch_add(run + i);
        });
        ASSERT_EQ(sum.load(), count * run + count * (count - 1) / 2) << "run " << run;
    }
}

TEST_F(PassWorkers, TheCallingThreadAloneForOneSlice)
{
    pass_workers::SetSlicesForTest(1);
    std::thread::id worker;
    pass_workers::ForEachSlice(50, [&](int slice, int first, int last) {
        EXPECT_EQ(slice, 0);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 50);
        worker = std::this_thread::get_id();
    });
    EXPECT_EQ(worker, std::this_thread::get_id());
}
