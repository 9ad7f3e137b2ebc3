#pragma once
// Tick counts and sleeping; tests may freeze the tick count.
#include <cstdint>
#include <optional>

// Milliseconds since an arbitrary start, 32 bits: wraps after 49.7 days like the original counter.
uint32_t GetTickCount();
uint64_t GetTickCount64();
void Sleep(uint32_t milliseconds);

namespace platform
{
// Fixes the value both tick functions return (nullopt: the real clock again).
void SetTickCountForTest(std::optional<uint64_t> ticks);
}
