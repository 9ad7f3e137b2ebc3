#pragma once
// An array of many large objects that the server reaches at random (the object table): its memory is asked of the
// kernel in huge pages where it gives them, so that a loop over dozens of scattered objects does not also miss
// the address cache at each one. Falls back to ordinary pages.
#include <cstddef>
#include <new>
#include <utility>

namespace platform
{
// Page-aligned, zeroed memory of at least `bytes`; nullptr when the kernel refuses it.
void* MapLargeTable(std::size_t bytes);
void UnmapLargeTable(void* memory, std::size_t bytes);
} // namespace platform

template <class T> class LargeTable
{
public:
    LargeTable() = default;
    ~LargeTable() { reset(); }
    LargeTable(const LargeTable&) = delete;
    LargeTable& operator=(const LargeTable&) = delete;

    // Replaces the table with `count` value-initialised objects; throws std::bad_alloc, or what a constructor
    // throws (the objects already made are destroyed).
    void make(std::size_t count)
    {
        reset();
        void* memory = platform::MapLargeTable(count * sizeof(T));
        if (memory == nullptr)
            throw std::bad_alloc();
        T* first = static_cast<T*>(memory);
        std::size_t made = 0;
        try
        {
            for (; made < count; ++made)
                ::new (static_cast<void*>(first + made)) T();
        }
        catch (...)
        {
            Destroy(first, made);
            platform::UnmapLargeTable(memory, count * sizeof(T));
            throw;
        }
        items_ = first;
        count_ = count;
    }

    void reset()
    {
        if (items_ == nullptr)
            return;
        Destroy(items_, count_);
        platform::UnmapLargeTable(items_, count_ * sizeof(T));
        items_ = nullptr;
        count_ = 0;
    }

    T* get() const { return items_; }

private:
    static void Destroy(T* first, std::size_t count)
    {
        while (count > 0)
            first[--count].~T();
    }

    T* items_ = nullptr;
    std::size_t count_ = 0;
};
