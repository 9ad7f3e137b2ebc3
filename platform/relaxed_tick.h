#pragma once
// A tick field that one thread may write outside a lock while others read it under the lock (the world
// server's sign of life of a connection): it reads and writes as a uint32_t, each access a relaxed atomic one.
#include <atomic>
#include <cstdint>

class RelaxedTick
{
public:
    constexpr RelaxedTick() = default;

    operator uint32_t() const { return Ref().load(std::memory_order_relaxed); }
    // Gives the value, so that `a = b = tick` assigns the tick to both.
    uint32_t operator=(uint32_t tick)
    {
        Ref().store(tick, std::memory_order_relaxed);
        return tick;
    }

private:
    // The field is never const while anyone may write it; a load does not write.
    std::atomic_ref<uint32_t> Ref() const { return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(value_)); }

    alignas(std::atomic_ref<uint32_t>::required_alignment) uint32_t value_ = 0;
};
