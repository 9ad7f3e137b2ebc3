#include "platform/large_table.h"

#include <sys/mman.h>

namespace platform
{
void* MapLargeTable(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    // Only advice: a kernel without huge pages for this memory gives ordinary ones.
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

void UnmapLargeTable(void* memory, std::size_t bytes)
{
    if (memory != nullptr)
        ::munmap(memory, bytes == 0 ? 1 : bytes);
}
} // namespace platform
