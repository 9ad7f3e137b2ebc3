#pragma once
// The packet limit's count of one connection: the frames of the current second and the tick that second
// began at, kept in one word. The connection's receiving thread counts a read's frames outside the world
// lock; the per-second pass begins the next second under it; each change is one compare-and-swap, so
// neither loses the other's.
#include <atomic>
#include <cstdint>

class PacketCounter
{
public:
    static constexpr uint32_t kSecondMs = 1000;

    // Counts frames received at tick now, after beginning a new second if a whole one has gone since the
    // current one began; gives the count before them.
    int32_t Add(int32_t frames, uint32_t now)
    {
        uint64_t seen = word_.load(std::memory_order_relaxed);
        for (;;)
        {
            uint32_t tick = TickOf(seen);
            int32_t count = CountOf(seen);
            if (now - tick >= kSecondMs)
            {
                tick = now;
                count = 0;
            }
            if (word_.compare_exchange_weak(seen, Pack(tick, count + frames), std::memory_order_relaxed))
                return count;
        }
    }

    // Begins a new second if a whole one has gone (the per-second pass).
    void Roll(uint32_t now)
    {
        uint64_t seen = word_.load(std::memory_order_relaxed);
        while (now - TickOf(seen) >= kSecondMs)
            if (word_.compare_exchange_weak(seen, Pack(now, 0), std::memory_order_relaxed))
                return;
    }

    // A new connection starts at nothing counted.
    void Reset() { Set(0, 0); }
    void Set(int32_t count, uint32_t tick) { word_.store(Pack(tick, count), std::memory_order_relaxed); }

    int32_t Count() const { return CountOf(word_.load(std::memory_order_relaxed)); }
    uint32_t Tick() const { return TickOf(word_.load(std::memory_order_relaxed)); }

private:
    static uint64_t Pack(uint32_t tick, int32_t count)
    {
        return static_cast<uint64_t>(tick) << 32 | static_cast<uint32_t>(count);
    }
    static uint32_t TickOf(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
    static int32_t CountOf(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }

    std::atomic<uint64_t> word_{0};
};
