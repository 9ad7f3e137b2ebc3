#pragma once
// What the client engine's writes carry, for the log: the frames queued and the writes handed to the sockets.
// Counted from any thread, without a lock.
#include <atomic>
#include <cstdint>

struct ClientWriteFigures
{
    std::atomic<uint64_t> frames{0};          // frames taken into a connection's queue
    std::atomic<uint64_t> writes{0};          // writes handed to the sockets
};

ClientWriteFigures& ClientWrites();

// Under the world lock, once a second (the per-second pass): once a minute logs the writes a second and the
// frames a write of that minute ("[Perf] client writes N a second, F frames a write").
void ReportClientWrites();
