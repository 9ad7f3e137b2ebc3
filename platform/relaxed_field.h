#pragma once
// A field that one thread may write outside a lock while others read it under the lock (the world server's sign
// of life of a connection): it reads and writes as its value type, each access a relaxed atomic one.
#include <atomic>
#include <cstdint>

template <class T>
class RelaxedField
{
public:
    constexpr RelaxedField() = default;

    operator T() const { return Ref().load(std::memory_order_relaxed); }
    // Gives the value, so that `a = b = value` assigns the value to both.
    T operator=(T value)
    {
        Ref().store(value, std::memory_order_relaxed);
        return value;
    }

private:
    // The field is never const while anyone may write it; a load does not write.
    std::atomic_ref<T> Ref() const { return std::atomic_ref<T>(const_cast<T&>(value_)); }

    alignas(std::atomic_ref<T>::required_alignment) T value_{};
};

using RelaxedTick = RelaxedField<uint32_t>;
