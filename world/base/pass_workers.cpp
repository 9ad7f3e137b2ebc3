#include "world/base/pass_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace pass_workers
{
namespace
{
// Helpers besides the pass holder: one for every second core, at most seven. While a pass holds the world lock the
// client engine's reads wait for it, so the pass may have half the machine; the other half stays with the engine's
// writes and the other programs. With seven the state pass at 10,000 players holds the lock half as long as with
// three.
int PoolThreads()
{
    static const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, 7);
    return threads;
}
// Slices are taken one at a time by whichever thread is free: with several a thread, one whose core was taken by
// another program holds up the pass by a small slice only, the others taking the rest.
constexpr int kSlicesPerThread = 4;

class Pool
{
public:
    Pool()
    {
        for (int i = 0; i < PoolThreads(); ++i)
            std::thread([this] { Serve(); }).detach();
    }

    void Run(int slices, int count, const std::function<void(int, int, int)>& work)
    {
        unsigned generation = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = &work;
            slices_ = slices;
            count_ = count;
            next_ = 0;
            pending_ = slices;
            generation = ++generation_;
        }
        wake_.notify_all();
        TakeSlices(generation);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        work_ = nullptr;
    }

private:
    // Takes slices of that run until none is left; a thread woken after its run ended takes none. The last slice
    // done wakes the holder, which returns only then: work_ outlives every slice taken.
    void TakeSlices(unsigned generation)
    {
        while (true)
        {
            int slice = 0;
            int slices = 0;
            int count = 0;
            const std::function<void(int, int, int)>* work = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (generation_ != generation || next_ >= slices_)
                    return;
                slice = next_++;
                slices = slices_;
                count = count_;
                work = work_;
            }
            const int first = static_cast<int>(static_cast<long long>(count) * slice / slices);
            const int last = static_cast<int>(static_cast<long long>(count) * (slice + 1) / slices);
            (*work)(slice, first, last);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--pending_ == 0)
                done_.notify_one();
        }
    }

    // Never returns: the pool lives as long as the process, like the timers that use it.
    void Serve()
    {
        unsigned seen = 0;
        while (true)
        {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
            }
            TakeSlices(seen);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int, int)>* work_ = nullptr;
    int slices_ = 0;
    int count_ = 0;
    int pending_ = 0;
    unsigned generation_ = 0;
    int next_ = 0;
};

Pool& ThePool()
{
    static Pool* pool = new Pool(); // never destroyed: its threads may still wait at exit
    return *pool;
}

std::atomic<int> gSlicesForTest{0};
} // namespace

int Slices()
{
    const int forTest = gSlicesForTest.load();
    return forTest > 0 ? forTest : (PoolThreads() + 1) * kSlicesPerThread;
}

void ForEachSlice(int count, const std::function<void(int slice, int first, int last)>& work)
{
    const int slices = Slices();
    if (slices == 1 || count <= 0)
    {
        work(0, 0, std::max(count, 0));
        return;
    }
    ThePool().Run(slices, count, work);
}

void SetSlicesForTest(int slices)
{
    gSlicesForTest.store(std::max(slices, 0));
}
} // namespace pass_workers
