#include "platform/ticks.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
std::atomic<bool> g_frozen{false};
std::atomic<uint64_t> g_frozenTicks{0};
}

uint64_t GetTickCount64()
{
    if (g_frozen.load(std::memory_order_acquire))
        return g_frozenTicks.load(std::memory_order_relaxed);
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t GetTickCount()
{
    return static_cast<uint32_t>(GetTickCount64());
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace platform
{
void SetTickCountForTest(std::optional<uint64_t> ticks)
{
    if (ticks)
    {
        g_frozenTicks.store(*ticks, std::memory_order_relaxed);
        g_frozen.store(true, std::memory_order_release);
    }
    else
        g_frozen.store(false, std::memory_order_release);
}
}
