#include "platform/local_time.h"

#include <atomic>

namespace
{
std::atomic<bool> g_fixed{false};
std::atomic<std::time_t> g_fixedTime{0};
std::atomic<std::time_t> g_offset{0};
}

namespace platform
{
std::time_t Now()
{
    if (g_fixed.load(std::memory_order_acquire))
        return g_fixedTime.load(std::memory_order_relaxed);
    return std::time(nullptr) + g_offset.load(std::memory_order_relaxed);
}

void StartClockAt(std::time_t t)
{
    g_offset.store(t - std::time(nullptr), std::memory_order_relaxed);
}

std::tm LocalTime(std::time_t t)
{
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm LocalNow()
{
    return LocalTime(Now());
}

std::time_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void SetTimeForTest(std::optional<std::time_t> t)
{
    if (t)
    {
        g_fixedTime.store(*t, std::memory_order_relaxed);
        g_fixed.store(true, std::memory_order_release);
    }
    else
        g_fixed.store(false, std::memory_order_release);
}
}
