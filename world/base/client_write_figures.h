#pragma once
// What the client engine's writes carry, for the log: the frames queued, the writes handed to the sockets, and
// what was dropped for connections whose peer had already closed. Counted from any thread, without a lock.
#include <atomic>
#include <cstdint>

struct ClientWriteFigures
{
    std::atomic<uint64_t> frames{0};          // frames taken into a connection's queue
    std::atomic<uint64_t> writes{0};          // writes handed to the sockets
    std::atomic<uint64_t> goneConnections{0}; // connections found closed by their peer with frames for them
    std::atomic<uint64_t> goneBytes{0};       // bytes queued for them, and frames sent to them afterwards, dropped
};

ClientWriteFigures& ClientWrites();

// Under the world lock, once a second (the per-second pass): once a minute logs the writes a second and the
// frames a write of that minute ("[Perf] client writes N a second, F frames a write"); in a second that
// dropped what was queued for connections their peers had closed, one line with their count, not one a
// connection.
void ReportClientWrites();
