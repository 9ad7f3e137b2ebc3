#include "platform/crt_random.h"

#include <mutex>

namespace
{
std::mutex g_mutex;
uint32_t g_state = 1;
}

namespace platform
{
int rand()
{
    std::lock_guard lock(g_mutex);
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void srand(uint32_t seed)
{
    std::lock_guard lock(g_mutex);
    g_state = seed;
}
}
